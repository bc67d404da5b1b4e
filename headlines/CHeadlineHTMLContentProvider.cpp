#include "headlines/CHeadlineHTMLContentProvider.h"

#include "config/CConfiguration.h"
#include "config/CStringTable.h"
#include "diagnostics/CVeskLogger.h"
#include "headlines/CHeadlines.h"

#include <array>
#include <cstddef>
#include <iterator>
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

// What a template's "$images", "$url" and "$text" stand for.
struct SFill
{
    std::string_view images;
    std::string_view url = {};
    std::string_view text = {};
};

// A page template, split where its placeholders are when the program is
// compiled, so that filling it in only appends.
struct SMarkup
{
    enum ESlot : unsigned char
    {
        Images,
        Url,
        Text,
        None,
    };
    static constexpr std::size_t kMaxPieces = 8;
    std::array<std::string_view, kMaxPieces> pieces{};
    std::array<ESlot, kMaxPieces> slots{}; // what follows each piece
    std::size_t count = 0;
};

// Splits a raw-string template written from its first full line (the newline
// after the opening delimiter is not part of it).
consteval SMarkup Markup(std::string_view text)
{
    constexpr std::string_view names[] = {"$images", "$url", "$text"};
    SMarkup markup;
    text.remove_prefix(1);
    for (;;)
    {
        std::size_t at = std::string_view::npos;
        std::size_t slot = SMarkup::None;
        for (std::size_t n = 0; n < std::size(names); ++n)
        {
            const std::size_t found = text.find(names[n]);
            if (found < at)
            {
                at = found;
                slot = n;
            }
        }
        if (markup.count == SMarkup::kMaxPieces)
            throw "too many placeholders in a page template";
        markup.pieces[markup.count] = text.substr(0, at);
        markup.slots[markup.count] = static_cast<SMarkup::ESlot>(slot);
        ++markup.count;
        if (slot == SMarkup::None)
            return markup;
        text.remove_prefix(at + names[slot].size());
    }
}

// Appends the template with its placeholders filled in; the values go in as
// they are.
void Put(std::string& out, const SMarkup& markup, const SFill& fill = {})
{
    const std::string_view values[] = {fill.images, fill.url, fill.text};
    const std::size_t last = markup.count - 1; // the piece no placeholder follows
    for (std::size_t i = 0; i < last; ++i)
    {
        out.append(markup.pieces[i]);
        out.append(values[markup.slots[i]]);
    }
    out.append(markup.pieces[last]);
}

// The page's markup, piece by piece: the head, the empty page's notice, the
// featured box and its rows, the ordinary list and its rows. "$images" is the
// images folder, "$url" and "$text" the link and text of the row.
constexpr SMarkup kHead = Markup(R"html(
		<!doctype html public "-//W3C//DTD HTML 4.0 Transitional//EN">
		<html>
		<head>
			<title></title>
			<style type="text/css">
			<!--
			body { margin: 5; background: white; font-family: Arial }
)html");

constexpr SMarkup kEmptyNoticeOpen = Markup(R"html(
			-->
			</style>
		</head>
		<body>
			<table height="100%">
			<tr>
				<td style="vertical-align: middle; text-align: center; color: gray; font-weight: bold">
)html");

constexpr SMarkup kEmptyNoticeClose = Markup(R"html(
				</td>
			</tr>
			</table>
)html");

constexpr SMarkup kListHead = Markup(R"html(
			table { border: none }
			a { text-decoration: none }
			a:visited { color: blue }
			img { border: none }
			td.link { vertical-align: top; padding-bottom: 7px; font-size: 8pt }
			td.featured { vertical-align: top; padding-bottom: 7px; font-size: 10pt; font-weight: bold; background-color: #CECFFF }
			td.text { vertical-align: top; padding-bottom: 7px; font-size: 8pt; cursor: default }
			td.bullet { width: 15px; vertical-align:top; padding-left: 2px; padding-top: 2px }
			td.bullet_featured { width: 15px; vertical-align:top; padding-left: 2px; padding-top: 2px; background-color: #CECFFF }
			img.headline { vertical-align: top }
			-->
			</style>
		</head>
		<body>
			<table cellpadding="0" cellspacing="0" style="width: 100%">
)html");

constexpr SMarkup kListTail = Markup(R"html(
			</table>
)html");

constexpr SMarkup kPageTail = Markup(R"html(
		</body>
		</html>
)html");

constexpr SMarkup kFeaturedBoxTop = Markup(R"html(
			<tr>
				<td>
					<table cellpadding="0" cellspacing="0" style="width: 100%; font-size: 10px">
					<tr>
					<td>
						<img src="$images/featured_box_top_left.gif" style="vertical-align:bottom" alt="">
					</td>
					<td>
						<img src="$images/featured_box_top.gif" style="vertical-align:bottom; width: 100%; height: 15px" alt="">
					</td>
					<td>
						<img src="$images/featured_box_top_right.gif" style="vertical-align:bottom" alt="">
					</td>
					</tr>
					<tr>
					<td style="height:100%; width: 15px">
						<img src="$images/featured_box_left.gif" style="height: 100%; width: 15px" alt="">
					</td>
					<td>
						<table cellpadding="0" cellspacing="0" style="width: 100%">
						<tr>
							<td style="background-color: #CECFFF">
							<img src="$images/featured_messages_title.gif" alt="Featured Messages">
							</td>
						</tr>
)html");

constexpr SMarkup kFeaturedRowOpen = Markup(R"html(
						<tr>
							<td>
							<table cellpadding="0" cellspacing="0" style="width: 100%">
								<tr>
								<td style="width: 40px; background-color: #CECFFF; vertical-align: top">
)html");

constexpr SMarkup kNewMark = Markup(R"html(
									<img class="headline" src="$images/new_message_designator.gif" alt="New">
)html");

constexpr SMarkup kFeaturedBullet = Markup(R"html(
								</td>
								<td class="bullet_featured">
									<img class="headline" src="$images/bullet_featured.gif" alt="Featured Message">
								</td>
)html");

constexpr SMarkup kFeaturedLink = Markup(R"html(
								<td class="featured">
									<a href="$url" title="Click for more details @ Larkmoor Web">
                              $text
									</a>
								</td>
)html");

constexpr SMarkup kFeaturedText = Markup(R"html(
								<td class="featured">
                              $text
								</td>
)html");

constexpr SMarkup kRowClose = Markup(R"html(
								</tr>
							</table>
							</td>
						</tr>
)html");

constexpr SMarkup kFeaturedBoxBottom = Markup(R"html(
						</table>
					</td>
					<td style="height:100%; width: 15px">
						<img src="$images/featured_box_right.gif" style="height: 100%; width: 15px" alt="">
					</td>
					</tr>
					<tr>
					<td>
						<img src="$images/featured_box_bottom_left.gif" alt="">
					</td>
					<td>
						<img src="$images/featured_box_bottom.gif" style="width: 100%; height: 15px" alt="">
					</td>
					<td>
						<img src="$images/featured_box_bottom_right.gif" alt="">
					</td>
					</tr>
				</table>
				</td>
			</tr>
)html");

constexpr SMarkup kListOpen = Markup(R"html(
			<tr>
				<td>
				<table cellpadding="0" cellspacing="0" style="width: 100%">
					<tr>
)html");

constexpr SMarkup kIndentCellWide = Markup(R"html(
					<td style="width: 15px">
)html");

constexpr SMarkup kIndentCell = Markup(R"html(
					<td>
)html");

constexpr SMarkup kListInnerOpen = Markup(R"html(
					</td>
					<td>
						<table cellpadding="0" cellspacing="0" style="width: 100%">
)html");

constexpr SMarkup kRowOpen = Markup(R"html(
						<tr>
							<td>
							<table cellpadding="0" cellspacing="0" style="width: 100%">
								<tr>
								<td style="width: 40px; vertical-align: top">
)html");

constexpr SMarkup kBullet = Markup(R"html(
								</td>
								<td class="bullet">
									<img class="headline" src="$images/bullet_standard.gif" alt="Message">
								</td>
)html");

constexpr SMarkup kLink = Markup(R"html(
								<td class="link">
									<a href="$url" title="Click for more details @ Larkmoor Web">
                              $text
									</a>
								</td>
)html");

constexpr SMarkup kText = Markup(R"html(
								<td class="text">
                            $text
								</td>
)html");

constexpr SMarkup kListInnerClose = Markup(R"html(
						</table>
					</td>
)html");

constexpr SMarkup kListClose = Markup(R"html(
					</td>
					</tr>
				</table>
				</td>
			</tr>
)html");
[[noreturn]] void Fail(const char* message)
{
    const std::logic_error e(message);
    CVeskLogger("vesk::common::CHeadlineHTMLContentProvider::CHeadlineHTMLContentProvider")
        .LogEvent(e);
    throw e;
}
} // namespace

CHeadlineHTMLContentProvider::CHeadlineHTMLContentProvider(const CHeadlines& headlines)
    : m_imagesFolder(CConfiguration::Instance().Paths().GetImagesFolder())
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
    for (const auto& headline : headlines)
    {
        const std::string_view text = headline->GetDisplayText();
        const std::string_view url = headline->GetDisplayUrl();
        if (headline->IsFeatured())
        {
            if (featuredAdded >= m_featuredCount)
                Fail("Mismatch between number of featured headlines counted and added.");
            const bool first = featuredAdded == 0;
            const bool last = ++featuredAdded == m_featuredCount;
            AddFeaturedHeadline(text, url, first, last, headline->IsNew());
        }
        else
        {
            if (nonFeaturedAdded >= nonFeaturedCount)
                Fail("Mismatch between number of non-featured headlines counted and added.");
            const bool first = nonFeaturedAdded == 0;
            const bool last = ++nonFeaturedAdded == nonFeaturedCount;
            AddNonFeaturedHeadline(text, url, first, last, headline->IsNew());
        }
    }
}

void CHeadlineHTMLContentProvider::Reserve(const CHeadlines& headlines)
{
    // Room for the whole page, so that a long one is built in one buffer
    // without being copied again and again while it grows.
    std::size_t size = kPageBytes + 16 * m_imagesFolder.size();
    for (const auto& headline : headlines)
        size += kRowBytes + 3 * m_imagesFolder.size() + headline->GetDisplayText().size() +
                headline->GetDisplayUrl().size();
    m_content.reserve(size);
}

void CHeadlineHTMLContentProvider::AddFeaturedHeadline(std::string_view text, std::string_view url,
                                                       bool first, bool last, bool isNew)
{
    std::string& out = m_content;
    const SFill fill{m_imagesFolder, url, text};
    if (first)
        Put(out, kFeaturedBoxTop, fill);
    Put(out, kFeaturedRowOpen);
    if (isNew)
        Put(out, kNewMark, fill);
    Put(out, kFeaturedBullet, fill);
    Put(out, url.empty() ? kFeaturedText : kFeaturedLink, fill);
    Put(out, kRowClose);
    if (last)
        Put(out, kFeaturedBoxBottom, fill);
}

void CHeadlineHTMLContentProvider::AppendIndentCell(std::string& out) const
{
    // Lines the ordinary rows up with the inside of the featured box.
    Put(out, m_featuredCount != 0 ? kIndentCellWide : kIndentCell);
}

void CHeadlineHTMLContentProvider::AddNonFeaturedHeadline(std::string_view text,
                                                          std::string_view url, bool first,
                                                          bool last, bool isNew)
{
    std::string& out = m_content;
    const SFill fill{m_imagesFolder, url, text};
    if (first)
    {
        Put(out, kListOpen);
        AppendIndentCell(out);
        Put(out, kListInnerOpen);
    }
    Put(out, kRowOpen);
    if (isNew)
        Put(out, kNewMark, fill);
    Put(out, kBullet, fill);
    Put(out, url.empty() ? kText : kLink, fill);
    Put(out, kRowClose);
    if (last)
    {
        Put(out, kListInnerClose);
        AppendIndentCell(out);
        Put(out, kListClose);
    }
}

void CHeadlineHTMLContentProvider::AppendHead(bool empty)
{
    std::string& out = m_content;
    Put(out, kHead);
    if (empty)
    {
        Put(out, kEmptyNoticeOpen);
        out.append(CStringTable::UserHtml(kEmptyPageNoticeId));
        Put(out, kEmptyNoticeClose);
    }
    else
        Put(out, kListHead);
}

void CHeadlineHTMLContentProvider::AppendTail(bool empty)
{
    std::string& out = m_content;
    if (!empty)
        Put(out, kListTail);
    Put(out, kPageTail);
}

} // namespace vesk::common
