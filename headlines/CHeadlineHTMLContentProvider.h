#pragma once

#include "VeskExport.h"

#include <string>
#include <string_view>
#include <utility>

namespace vesk::common
{

class CHeadlines;

// The HTML page of the headline window, built once from a list sorted for
// display (featured headlines first): a framed "Featured Messages" box with
// the featured headlines, then the others as a plain list; a centred notice
// when the list is empty. Texts and links go into the page as they are.
class VESK_EXPORT CHeadlineHTMLContentProvider
{
public:
    // Throws std::logic_error when a featured headline follows an ordinary
    // one.
    explicit CHeadlineHTMLContentProvider(const CHeadlines& headlines);
    CHeadlineHTMLContentProvider(const CHeadlineHTMLContentProvider& other);
    CHeadlineHTMLContentProvider& operator=(const CHeadlineHTMLContentProvider& other);
    virtual ~CHeadlineHTMLContentProvider();

    void swap(CHeadlineHTMLContentProvider& other) noexcept;

    const std::string& GetContent() const& { return m_content; }
    // A page built only to be handed on gives its buffer away instead of
    // copying it (tens of megabytes for a long list).
    std::string GetContent() && { return std::move(m_content); }

private:
    void AddHeadlines(const CHeadlines& headlines);
    void Reserve(const CHeadlines& headlines);

    void AddFeaturedHeadline(std::string_view text, std::string_view url, bool first, bool last,
                             bool isNew);
    void AddNonFeaturedHeadline(std::string_view text, std::string_view url, bool first, bool last,
                                bool isNew);
    void AppendIndentCell(std::string& section) const;
    void AppendHead(bool empty);
    void AppendTail(bool empty);

    // The rows go straight into the page, featured ones first.
    std::string m_content;
    std::string m_imagesFolder;
    int m_featuredCount = 0;
};

} // namespace vesk::common
