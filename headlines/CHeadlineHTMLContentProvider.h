#pragma once

#include "VeskExport.h"

#include <string>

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

    const std::string& GetContent() const { return m_content; }

private:
    void AddHeadlines(const CHeadlines& headlines);
    void ReserveSections(int featuredCount, int nonFeaturedCount);
    void AddFeaturedHeadline(const std::string& text, const std::string& url, bool first, bool last,
                             bool isNew);
    void AddNonFeaturedHeadline(const std::string& text, const std::string& url, bool first,
                                bool last, bool isNew);
    void AppendIndentCell(std::string& section) const;
    void AssembleContent(bool empty);

    std::string m_content;
    std::string m_featuredSection;
    std::string m_nonFeaturedSection;
    std::string m_imagesFolder;
    int m_featuredCount = 0;
};

} // namespace vesk::common
