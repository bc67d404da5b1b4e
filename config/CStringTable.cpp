#include "config/CStringTable.h"

#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogger.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace vesk::common
{
namespace
{
struct SEntry
{
    int id;
    const char* text;
};

// Sorted by number.
constexpr SEntry kStrings[] = {
    {159, "No messages to display - stay tuned for new messages"},
    {200, "installForm"},
    {201, "installConfirm"},
    {202, "createSession"},
    {203, "0000000000000000"},
    {204, "Please wait while we attempt to retrieve the Registration form."},
    {205, "VESK! is currently registering. Please wait while the system completes the "
          "registration process."},
    {206, "VESK! registration is complete. We are now checking for new headlines."},
    {207, "Registration failed. Vesk! will try again."},
    {208, "A communication error has occurred. Please check your Internet connection and click "
          "\"Retry\" to attempt to connect. "},
    {209, "A communication error has occurred. Please check your Internet connection and click "
          "\"Retry\" to attempt to connect. "},
    // The Retry button of the communication-error pages: its label and its
    // tooltip.
    {210, "Retry"},
    {211, "retry"},
    {300, "referralForm"},
    {301, "updateRegistrationForm"},
    {302, "getMessages"},
    {304, "unregister"},
    // The maker's web site and a partner travel site, under the reserved
    // .example domain until an installation names real ones.
    {310, "http://www.larkmoor.example/cgi-bin/buildItinerary2?src=sta_air"},
    {311, "http://www.larkmoor.example/cgi-bin/carItinerary?src=sta_car"},
    {312, "http://www.larkmoor.example/cgi-bin/hotelItinerary?src=sta_hotel"},
    {313, "http://travel.larkmoor-partner.example/Vacations/Cruise/Finder/"
          "0,,LMA,00.html?src=sta_cruise"},
    {314, "http://www.larkmoor.example/travel_center/retrieveCheckinDoc.html?src=sta_checkin"},
    {315, "http://www.larkmoor.example/cgi-bin/selectFlight?src=sta_flifo"},
    {316, "http://www.larkmoor.example/cgi-bin/textMsgSubscribeEntry?src=sta_messaging"},
    {317, "http://www.larkmoor.example/?src=sta_home"},
    {318, "https://www.larkmoor.example/cgi-bin/travelerAccountLogin?src=sta_FC"},
};

template <std::size_t N>
std::array<std::pair<int, std::string>, N> BuildTable(const SEntry (&in)[N])
{
    std::array<std::pair<int, std::string>, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = {in[i].id, in[i].text};
    return out;
}
// The numbers of the texts a user reads.
constexpr int kUserTexts[] = {159, 204, 205, 206, 207, 208, 209, 210, 211};

// A language file is a few kilobytes; anything far larger is not one.
constexpr long kMaxLanguageFile = 64 * 1024;

using TextMap = std::map<int, std::string>;

std::mutex g_languageMutex;
std::shared_ptr<const TextMap> g_language;

std::shared_ptr<const TextMap> CurrentLanguage()
{
    const std::lock_guard<std::mutex> lock(g_languageMutex);
    return g_language;
}

void SetLanguage(std::shared_ptr<const TextMap> texts)
{
    const std::lock_guard<std::mutex> lock(g_languageMutex);
    g_language = std::move(texts);
}

// Language names are letters with an optional region: nothing that could
// lead out of the language folder.
bool IsLanguageName(const std::string& name)
{
    if (name.size() < 2 || name.size() > 8)
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; });
}

// Decodes one UTF-8 character at text[i], advancing i; false for a
// malformed, overlong or surrogate sequence.
bool NextCodePoint(const std::string& text, std::size_t& i, unsigned long& cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 1;
    unsigned long minimum = 0;
    if (lead < 0x80)
        cp = lead;
    else if ((lead & 0xE0) == 0xC0)
        cp = lead & 0x1F, length = 2, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        cp = lead & 0x0F, length = 3, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        cp = lead & 0x07, length = 4, minimum = 0x10000;
    else
        return false;
    if (i + length > text.size())
        return false;
    for (std::size_t k = 1; k < length; ++k)
    {
        if ((byte(i + k) & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp >= minimum && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// The text as HTML, or false when it is not UTF-8 or holds control
// characters.
bool ToHtml(const std::string& text, std::string& html)
{
    html.clear();
    for (std::size_t i = 0; i < text.size();)
    {
        unsigned long cp = 0;
        if (!NextCodePoint(text, i, cp) || cp < 0x20 || cp == 0x7F)
            return false;
        switch (cp)
        {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        default:
            if (cp < 0x80)
                html += static_cast<char>(cp);
            else
                html += "&#" + std::to_string(cp) + ";";
        }
    }
    return true;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Reads one language file into texts; false when it cannot be read. Only a
// regular file is read, so that a FIFO in its place cannot stop the start.
bool ReadLanguageFile(const std::string& path, TextMap& texts)
{
    std::string content;
    int error = 0;
    const CFileSystem::ReadResult result = CFileSystem::ReadRegularFile(
        path, static_cast<std::size_t>(kMaxLanguageFile), content, error);
    CVeskLogger log("CStringTable::LoadLanguage", SeverityWarning);
    if (result == CFileSystem::ReadResult::NotRegular)
    {
        log.LogEvent("Language file %s is not a regular file: not used", path.c_str());
        return false;
    }
    if (result == CFileSystem::ReadResult::TooLarge)
    {
        log.LogEvent("Language file %s is larger than %ld bytes: not used", path.c_str(),
                     static_cast<long>(kMaxLanguageFile));
        return false;
    }
    if (result != CFileSystem::ReadResult::Read)
        return false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < content.size())
    {
        auto end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        const std::string line = Trim(content.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        const auto equals = line.find('=');
        int id = 0;
        std::string html;
        const std::string number = Trim(line.substr(0, std::min(equals, line.size())));
        const bool numeric =
            !number.empty() && number.size() < 6 &&
            std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (numeric)
            id = std::stoi(number);
        if (equals == std::string::npos || !numeric || !CStringTable::IsUserText(id) ||
            !ToHtml(Trim(line.substr(equals + 1)), html) || html.empty())
        {
            log.LogEvent("Language file %s, line %zu: not a user text, skipped", path.c_str(),
                         lineNumber);
            continue;
        }
        texts[id] = std::move(html);
    }
    return true;
}
} // namespace

bool CStringTable::IsUserText(int id)
{
    return std::find(std::begin(kUserTexts), std::end(kUserTexts), id) != std::end(kUserTexts);
}

std::string CStringTable::UserHtml(int id)
{
    if (IsUserText(id))
    {
        const auto language = CurrentLanguage();
        if (language)
        {
            const auto it = language->find(id);
            if (it != language->end())
                return it->second;
        }
    }
    return Get(id);
}

std::size_t CStringTable::LoadLanguage(const std::string& programFolder,
                                       const std::string& language)
{
    SetLanguage(nullptr);
    if (!IsLanguageName(language) || language == "en" || language.rfind("en_", 0) == 0)
        return 0;
    const std::string folder = programFolder + "/lang/";
    auto texts = std::make_shared<TextMap>();
    bool read = ReadLanguageFile(folder + language + ".txt", *texts);
    const auto region = language.find('_');
    if (!read && region != std::string::npos)
        read = ReadLanguageFile(folder + language.substr(0, region) + ".txt", *texts);
    if (!read)
    {
        CVeskLogger("CStringTable::LoadLanguage", SeverityNote)
            .LogEvent("No texts for language %s in %s: English texts shown", language.c_str(),
                      folder.c_str());
        return 0;
    }
    const std::size_t count = texts->size();
    SetLanguage(std::move(texts));
    return count;
}

const std::string& CStringTable::Get(int id)
{
    static const auto table = BuildTable(kStrings);
    static const std::string empty;
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const auto& entry, int key) { return entry.first < key; });
    if (it == table.end() || it->first != id)
        return empty;
    return it->second;
}

} // namespace vesk::common
