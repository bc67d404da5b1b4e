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
// The most one row of the page takes besides its text, link and images
// folder, and the most the rest of the page takes besides the images folder.
constexpr std::size_t kRowBytes = 800;
constexpr std::size_t kPageBytes = 4096;
constexpr std::size_t kPrefetchRows = 8;

// Appends the pieces in order.
void Put(std::string& out, std::initializer_list<std::string_view> pieces)
{
    for (const std::string_view piece : pieces)
        out.append(piece);
}

void PutIndented(std::string& out, std::size_t blanks, std::string_view text)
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
    Reserve(headlines);
    AppendHead(headlines.empty());
    AddHeadlines(headlines);
    AppendTail(headlines.empty());
}

CHeadlineHTMLContentProvider::CHeadlineHTMLContentProvider(
    const CHeadlineHTMLContentProvider& other) = default;

CHeadlineHTMLContentProvider&
CHeadlineHTMLContentProvider::operator=(const CHeadlineHTMLContentProvider& other) = default;

CHeadlineHTMLContentProvider::~CHeadlineHTMLContentProvider() = default;

void CHeadlineHTMLContentProvider::swap(CHeadlineHTMLContentProvider& other) noexcept
{
    using std::swap;
    swap(m_content, other.m_content);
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

    int featuredAdded = 0;
    int nonFeaturedAdded = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
    {
        // The texts lie elsewhere in memory than the list; asking for them a
        // few rows ahead keeps long pages from waiting on each one in turn.
        if (i + kPrefetchRows < m_rows.size())
        {
            __builtin_prefetch(m_rows[i + kPrefetchRows].text.data());
            __builtin_prefetch(m_rows[i + kPrefetchRows].url.data());
        }
        const SRow& row = m_rows[i];
        if (row.featured)
        {
            if (featuredAdded >= m_featuredCount)
                Fail("Mismatch between number of featured headlines counted and added.");
            const bool first = featuredAdded == 0;
            const bool last = ++featuredAdded == m_featuredCount;
            AddFeaturedHeadline(row.text, row.url, first, last, row.isNew);
        }
        else
        {
            if (nonFeaturedAdded >= nonFeaturedCount)
                Fail("Mismatch between number of non-featured headlines counted and added.");
            const bool first = nonFeaturedAdded == 0;
            const bool last = ++nonFeaturedAdded == nonFeaturedCount;
            AddNonFeaturedHeadline(row.text, row.url, first, last, row.isNew);
        }
    }
    m_rows = std::vector<SRow>();
}

void CHeadlineHTMLContentProvider::Reserve(const CHeadlines& headlines)
{
    // Room for the whole page, so that a long one is built in one buffer
    // without being copied again and again while it grows; what the rows
    // need of the headlines is read in the same pass.
    std::size_t size = kPageBytes + 16 * m_imagesFolder.size();
    m_rows.reserve(headlines.size());
    for (const auto& headline : headlines)
    {
        const SRow row{headline->GetDisplayText(), headline->GetDisplayUrl(), headline->IsNew(),
                       headline->IsFeatured()};
        size += kRowBytes + 3 * m_imagesFolder.size() + row.text.size() + row.url.size();
        m_rows.push_back(row);
    }
    m_content.reserve(size);
}

void CHeadlineHTMLContentProvider::AddFeaturedHeadline(std::string_view text, std::string_view url,
                                                       bool first, bool last, bool isNew)
{
    std::string& out = m_content;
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

void CHeadlineHTMLContentProvider::AddNonFeaturedHeadline(std::string_view text,
                                                          std::string_view url, bool first,
                                                          bool last, bool isNew)
{
    std::string& out = m_content;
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

void CHeadlineHTMLContentProvider::AppendHead(bool empty)
{
    std::string& out = m_content;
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
             "cellpadding=\"0\" cellspacing=\"0\" style=\"width: 100%\">\n"});
    }
}

void CHeadlineHTMLContentProvider::AppendTail(bool empty)
{
    std::string& out = m_content;
    if (!empty)
        Put(out, {"\t\t\t</table>\n"});
    Put(out, {"\t\t</body>\n\t\t</html>\n"});
}

} // namespace vesk::common
