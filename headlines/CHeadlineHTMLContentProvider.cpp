#include "headlines/CHeadlineHTMLContentProvider.h"

#include "config/CConfiguration.h"
#include "config/CStringTable.h"
#include "diagnostics/CVeskLogger.h"
#include "headlines/CHeadlines.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vesk::common
{
namespace
{
constexpr int kEmptyPageNoticeId = 159;
// About the size of one row of the page without its text, link and images
// folder.
constexpr std::size_t kRowBytes = 800;

// Appends the pieces in order.
void Put(std::string& out, std::initializer_list<std::string_view> pieces)
{
    for (const std::string_view piece : pieces)
        out.append(piece);
}

void PutIndented(std::string& out, std::size_t blanks, const std::string& text)
{
    out.append(blanks, ' ');
    out.append(text);
    out.append("\n");
}

[[noreturn]] void Fail(const char* message)
{
    const std::logic_error e(message);
    CVeskLogger("vesk::common::CHeadlineHTMLContentProvider::CHeadlineHTMLContentProvider")
        .LogEvent(e);
    throw e;
}
} // namespace

CHeadlineHTMLContentProvider::CHeadlineHTMLContentProvider(const CHeadlines& headlines)
    : m_imagesFolder(CConfiguration::Instance().GetImagesFolder())
{
    AddHeadlines(headlines);
    AssembleContent(headlines.empty());
}

CHeadlineHTMLContentProvider::CHeadlineHTMLContentProvider(
    const CHeadlineHTMLContentProvider& other) = default;

CHeadlineHTMLContentProvider&
CHeadlineHTMLContentProvider::operator=(const CHeadlineHTMLContentProvider& other)
{
    CHeadlineHTMLContentProvider copy(other);
    swap(copy);
    return *this;
}

CHeadlineHTMLContentProvider::~CHeadlineHTMLContentProvider() = default;

void CHeadlineHTMLContentProvider::swap(CHeadlineHTMLContentProvider& other) noexcept
{
    using std::swap;
    swap(m_content, other.m_content);
    swap(m_featuredSection, other.m_featuredSection);
    swap(m_nonFeaturedSection, other.m_nonFeaturedSection);
    swap(m_imagesFolder, other.m_imagesFolder);
    swap(m_featuredCount, other.m_featuredCount);
}

void CHeadlineHTMLContentProvider::AddHeadlines(const CHeadlines& headlines)
{
    // The featured headlines are the leading run of the list.
    for (const auto& headline : headlines)
    {
        if (!headline->IsFeatured())
            break;
        ++m_featuredCount;
    }
    const int nonFeaturedCount = static_cast<int>(headlines.size()) - m_featuredCount;
    ReserveSections(m_featuredCount, nonFeaturedCount);

    int featuredAdded = 0;
    int nonFeaturedAdded = 0;
    for (const auto& headline : headlines)
    {
        const bool isNew = headline->IsNew();
        if (headline->IsFeatured())
        {
            if (featuredAdded >= m_featuredCount)
                Fail("Mismatch between number of featured headlines counted and added.");
            const bool first = featuredAdded == 0;
            const bool last = ++featuredAdded == m_featuredCount;
            AddFeaturedHeadline(headline->GetDisplayText(), headline->GetDisplayUrl(), first, last,
                                isNew);
        }
        else
        {
            if (nonFeaturedAdded >= nonFeaturedCount)
                Fail("Mismatch between number of non-featured headlines counted and added.");
            const bool first = nonFeaturedAdded == 0;
            const bool last = ++nonFeaturedAdded == nonFeaturedCount;
            AddNonFeaturedHeadline(headline->GetDisplayText(), headline->GetDisplayUrl(), first,
                                   last, isNew);
        }
    }
}

void CHeadlineHTMLContentProvider::ReserveSections(int featuredCount, int nonFeaturedCount)
{
    // Room for the rows without their texts and links, so that long pages
    // are not copied again and again while they grow.
    const std::size_t perRow = kRowBytes + 3 * m_imagesFolder.size();
    m_featuredSection.reserve(static_cast<std::size_t>(featuredCount) * perRow);
    m_nonFeaturedSection.reserve(static_cast<std::size_t>(nonFeaturedCount) * perRow);
}

void CHeadlineHTMLContentProvider::AddFeaturedHeadline(const std::string& text,
                                                       const std::string& url, bool first,
                                                       bool last, bool isNew)
{
    std::string& out = m_featuredSection;
    const std::string_view images = m_imagesFolder;
    if (first)
        Put(out,
            {"\t\t\t<tr>\n\t\t\t\t<td>\n\t\t\t\t\t<table cellpadding=\"0\" cellspacing=\"0\" "
             "style=\"width: 100%; font-size: "
             "10px\">\n\t\t\t\t\t<tr>\n\t\t\t\t\t<td>\n\t\t\t\t\t\t<img src=\"",
             images,
             "/featured_box_top_left.gif\" style=\"vertical-align:bottom\" "
             "alt=\"\">\n\t\t\t\t\t</td>\n\t\t\t\t\t<td>\n\t\t\t\t\t\t<img src=\"",
             images,
             "/featured_box_top.gif\" style=\"vertical-align:bottom; width: 100%; height: 15px\" "
             "alt=\"\">\n\t\t\t\t\t</td>\n\t\t\t\t\t<td>\n\t\t\t\t\t\t<img src=\"",
             images,
             "/featured_box_top_right.gif\" style=\"vertical-align:bottom\" "
             "alt=\"\">\n\t\t\t\t\t</td>\n\t\t\t\t\t</tr>\n\t\t\t\t\t<tr>\n\t\t\t\t\t<td "
             "style=\"height:100%; width: 15px\">\n\t\t\t\t\t\t<img src=\"",
             images,
             "/featured_box_left.gif\" style=\"height: 100%; width: 15px\" "
             "alt=\"\">\n\t\t\t\t\t</td>\n\t\t\t\t\t<td>\n\t\t\t\t\t\t<table cellpadding=\"0\" "
             "cellspacing=\"0\" style=\"width: 100%\">\n\t\t\t\t\t\t<tr>\n\t\t\t\t\t\t\t<td "
             "style=\"background-color: #CECFFF\">\n\t\t\t\t\t\t\t<img src=\"",
             images,
             "/featured_messages_title.gif\" alt=\"Featured "
             "Messages\">\n\t\t\t\t\t\t\t</td>\n\t\t\t\t\t\t</tr>\n"});
    Put(out, {"\t\t\t\t\t\t<tr>\n\t\t\t\t\t\t\t<td>\n\t\t\t\t\t\t\t<table cellpadding=\"0\" "
              "cellspacing=\"0\" style=\"width: 100%\">\n\t\t\t\t\t\t\t\t<tr>\n\t\t\t\t\t\t\t\t<td "
              "style=\"width: 40px; background-color: #CECFFF; vertical-align: top\">\n"});
    if (isNew)
        Put(out, {"\t\t\t\t\t\t\t\t\t<img class=\"headline\" src=\"", images,
                  "/new_message_designator.gif\" alt=\"New\">\n"});
    Put(out, {"\t\t\t\t\t\t\t\t</td>\n\t\t\t\t\t\t\t\t<td "
              "class=\"bullet_featured\">\n\t\t\t\t\t\t\t\t\t<img class=\"headline\" src=\"",
              images, "/bullet_featured.gif\" alt=\"Featured Message\">\n\t\t\t\t\t\t\t\t</td>\n"});
    if (!url.empty())
    {
        Put(out, {"\t\t\t\t\t\t\t\t<td class=\"featured\">\n\t\t\t\t\t\t\t\t\t<a href=\"", url,
                  "\" title=\"Click for more details @ Larkmoor Web\">\n"});
        PutIndented(out, 30, text);
        Put(out, {"\t\t\t\t\t\t\t\t\t</a>\n\t\t\t\t\t\t\t\t</td>\n"});
    }
    else
    {
        Put(out, {"\t\t\t\t\t\t\t\t<td class=\"featured\">\n"});
        PutIndented(out, 30, text);
        Put(out, {"\t\t\t\t\t\t\t\t</td>\n"});
    }
    Put(out, {"\t\t\t\t\t\t\t\t</tr>\n\t\t\t\t\t\t\t</table>\n\t\t\t\t\t\t\t</td>\n\t\t\t\t\t\t</"
              "tr>\n"});
    if (last)
        Put(out, {"\t\t\t\t\t\t</table>\n\t\t\t\t\t</td>\n\t\t\t\t\t<td style=\"height:100%; "
                  "width: 15px\">\n\t\t\t\t\t\t<img src=\"",
                  images,
                  "/featured_box_right.gif\" style=\"height: 100%; width: 15px\" "
                  "alt=\"\">\n\t\t\t\t\t</td>\n\t\t\t\t\t</"
                  "tr>\n\t\t\t\t\t<tr>\n\t\t\t\t\t<td>\n\t\t\t\t\t\t<img src=\"",
                  images,
                  "/featured_box_bottom_left.gif\" "
                  "alt=\"\">\n\t\t\t\t\t</td>\n\t\t\t\t\t<td>\n\t\t\t\t\t\t<img src=\"",
                  images,
                  "/featured_box_bottom.gif\" style=\"width: 100%; height: 15px\" "
                  "alt=\"\">\n\t\t\t\t\t</td>\n\t\t\t\t\t<td>\n\t\t\t\t\t\t<img src=\"",
                  images,
                  "/featured_box_bottom_right.gif\" "
                  "alt=\"\">\n\t\t\t\t\t</td>\n\t\t\t\t\t</tr>\n\t\t\t\t</table>\n\t\t\t\t</"
                  "td>\n\t\t\t</tr>\n"});
}

void CHeadlineHTMLContentProvider::AppendIndentCell(std::string& out) const
{
    // Lines the ordinary rows up with the inside of the featured box.
    Put(out,
        {m_featuredCount != 0 ? "\t\t\t\t\t<td style=\"width: 15px\">\n" : "\t\t\t\t\t<td>\n"});
}

void CHeadlineHTMLContentProvider::AddNonFeaturedHeadline(const std::string& text,
                                                          const std::string& url, bool first,
                                                          bool last, bool isNew)
{
    std::string& out = m_nonFeaturedSection;
    const std::string_view images = m_imagesFolder;
    if (first)
    {
        Put(out, {"\t\t\t<tr>\n\t\t\t\t<td>\n\t\t\t\t<table cellpadding=\"0\" cellspacing=\"0\" "
                  "style=\"width: 100%\">\n\t\t\t\t\t<tr>\n"});
        AppendIndentCell(out);
        Put(out, {"\t\t\t\t\t</td>\n\t\t\t\t\t<td>\n\t\t\t\t\t\t<table cellpadding=\"0\" "
                  "cellspacing=\"0\" style=\"width: 100%\">\n"});
    }
    Put(out, {"\t\t\t\t\t\t<tr>\n\t\t\t\t\t\t\t<td>\n\t\t\t\t\t\t\t<table cellpadding=\"0\" "
              "cellspacing=\"0\" style=\"width: 100%\">\n\t\t\t\t\t\t\t\t<tr>\n\t\t\t\t\t\t\t\t<td "
              "style=\"width: 40px; vertical-align: top\">\n"});
    if (isNew)
        Put(out, {"\t\t\t\t\t\t\t\t\t<img class=\"headline\" src=\"", images,
                  "/new_message_designator.gif\" alt=\"New\">\n"});
    Put(out, {"\t\t\t\t\t\t\t\t</td>\n\t\t\t\t\t\t\t\t<td "
              "class=\"bullet\">\n\t\t\t\t\t\t\t\t\t<img class=\"headline\" src=\"",
              images, "/bullet_standard.gif\" alt=\"Message\">\n\t\t\t\t\t\t\t\t</td>\n"});
    if (!url.empty())
    {
        Put(out, {"\t\t\t\t\t\t\t\t<td class=\"link\">\n\t\t\t\t\t\t\t\t\t<a href=\"", url,
                  "\" title=\"Click for more details @ Larkmoor Web\">\n"});
        PutIndented(out, 30, text);
        Put(out, {"\t\t\t\t\t\t\t\t\t</a>\n\t\t\t\t\t\t\t\t</td>\n"});
    }
    else
    {
        Put(out, {"\t\t\t\t\t\t\t\t<td class=\"text\">\n"});
        PutIndented(out, 28, text);
        Put(out, {"\t\t\t\t\t\t\t\t</td>\n"});
    }
    Put(out, {"\t\t\t\t\t\t\t\t</tr>\n\t\t\t\t\t\t\t</table>\n\t\t\t\t\t\t\t</td>\n\t\t\t\t\t\t</"
              "tr>\n"});
    if (last)
    {
        Put(out, {"\t\t\t\t\t\t</table>\n\t\t\t\t\t</td>\n"});
        AppendIndentCell(out);
        Put(out,
            {"\t\t\t\t\t</td>\n\t\t\t\t\t</tr>\n\t\t\t\t</table>\n\t\t\t\t</td>\n\t\t\t</tr>\n"});
    }
}

void CHeadlineHTMLContentProvider::AssembleContent(bool empty)
{
    std::string& out = m_content;
    out.clear();
    out.reserve(1024 + m_featuredSection.size() + m_nonFeaturedSection.size());
    Put(out, {"\t\t<!doctype html public \"-//W3C//DTD HTML 4.0 "
              "Transitional//EN\">\n\t\t<html>\n\t\t<head>\n\t\t\t<title></title>\n\t\t\t<style "
              "type=\"text/css\">\n\t\t\t<!--\n\t\t\tbody { margin: 5; background: white; "
              "font-family: Arial }\n"});
    if (empty)
    {
        Put(out, {"\t\t\t-->\n\t\t\t</style>\n\t\t</head>\n\t\t<body>\n\t\t\t<table "
                  "height=\"100%\">\n\t\t\t<tr>\n\t\t\t\t<td style=\"vertical-align: middle; "
                  "text-align: center; color: gray; font-weight: bold\">\n",
                  CStringTable::UserHtml(kEmptyPageNoticeId),
                  "\t\t\t\t</td>\n\t\t\t</tr>\n\t\t\t</table>\n"});
    }
    else
    {
        Put(out,
            {"\t\t\ttable { border: none }\n\t\t\ta { text-decoration: none }\n\t\t\ta:visited { "
             "color: blue }\n\t\t\timg { border: none }\n\t\t\ttd.link { vertical-align: top; "
             "padding-bottom: 7px; font-size: 8pt }\n\t\t\ttd.featured { vertical-align: top; "
             "padding-bottom: 7px; font-size: 10pt; font-weight: bold; background-color: #CECFFF "
             "}\n\t\t\ttd.text { vertical-align: top; padding-bottom: 7px; font-size: 8pt; cursor: "
             "default }\n\t\t\ttd.bullet { width: 15px; vertical-align:top; padding-left: 2px; "
             "padding-top: 2px }\n\t\t\ttd.bullet_featured { width: 15px; vertical-align:top; "
             "padding-left: 2px; padding-top: 2px; background-color: #CECFFF }\n\t\t\timg.headline "
             "{ vertical-align: top "
             "}\n\t\t\t-->\n\t\t\t</style>\n\t\t</head>\n\t\t<body>\n\t\t\t<table "
             "cellpadding=\"0\" cellspacing=\"0\" style=\"width: 100%\">\n",
             m_featuredSection, m_nonFeaturedSection, "\t\t\t</table>\n"});
    }
    Put(out, {"\t\t</body>\n\t\t</html>\n"});
}

} // namespace vesk::common
