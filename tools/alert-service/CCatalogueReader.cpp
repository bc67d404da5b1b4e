#include "alert-service/CCatalogueReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace vesk::service
{
namespace
{
struct Field
{
    std::string value;
    size_t line = 0;
};

struct Section
{
    std::string id;
    size_t line = 0;
    std::map<std::string, Field> fields;
};

const std::set<std::string> kKnownKeys = {"type",
                                          "priority",
                                          "activation-text",
                                          "activation-url",
                                          "expiration-text",
                                          "expiration-url",
                                          "activation-featured",
                                          "expiration-featured",
                                          "activation-new",
                                          "activation-old",
                                          "expiration",
                                          "deactivation",
                                          "segment-airport",
                                          "segment-members",
                                          "segment-language"};

const char* const kRequiredKeys[] = {"type",           "priority",       "activation-text",
                                     "activation-new", "activation-old", "expiration",
                                     "deactivation"};

[[noreturn]] void Fail(std::string_view origin, size_t line, const std::string& message)
{
    throw CCatalogueError(std::string(origin) + ":" + std::to_string(line) + ": " + message);
}

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool ParseFlag(std::string_view text, bool& flag)
{
    const std::string word = Lower(text);
    if (word == "yes" || word == "y" || word == "true")
        flag = true;
    else if (word == "no" || word == "n" || word == "false")
        flag = false;
    else
        return false;
    return true;
}

void ApplyText(const std::string& key, const Field& field, CHeadlineEntry& entry)
{
    if (key == "activation-text")
        entry.activationText = field.value;
    else if (key == "activation-url")
        entry.activationUrl = field.value;
    else if (key == "expiration-text")
        entry.expirationText = field.value;
    else if (key == "expiration-url")
        entry.expirationUrl = field.value;
}

void ApplyTime(const std::string& key, const Field& field, CHeadlineEntry& entry,
               std::string_view origin)
{
    long long seconds = 0;
    if (!CCatalogueReader::ParseDuration(field.value, seconds))
        Fail(origin, field.line, key + " is not a number of seconds: \"" + field.value + "\"");
    if (key == "activation-new")
        entry.activationNew = seconds;
    else if (key == "activation-old")
        entry.activationOld = seconds;
    else if (key == "expiration")
        entry.expiration = seconds;
    else
        entry.deactivation = seconds;
}

// Who a published headline is for: a home airport (three letters), Flyer
// Club members or not, a language code (letters and "-", up to 8).
void ApplySegment(const std::string& key, const Field& field, CHeadlineEntry& entry,
                  std::string_view origin)
{
    const std::string value = key == "segment-language" ? Lower(field.value) : field.value;
    const bool letters =
        std::all_of(value.begin(), value.end(),
                    [](unsigned char c) { return std::isalpha(c) != 0 || c == '-'; });
    if (key == "segment-airport")
    {
        if (value.size() != 3 || !letters)
            Fail(origin, field.line, "segment-airport must be three letters");
        std::string upper = value;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        entry.segment.homeAirport = upper;
    }
    else if (key == "segment-members")
    {
        bool members = false;
        if (!ParseFlag(value, members))
            Fail(origin, field.line, "segment-members must be yes or no");
        entry.segment.members = members ? "yes" : "no";
    }
    else
    {
        if (value.empty() || value.size() > 8 || !letters)
            Fail(origin, field.line, "segment-language must be a language code such as en-us");
        entry.segment.language = value;
    }
}

void ApplyField(const std::string& key, const Field& field, CHeadlineEntry& entry,
                std::string_view origin)
{
    if (key.rfind("segment-", 0) == 0)
        ApplySegment(key, field, entry, origin);
    else if (key == "type")
    {
        const std::string type = Lower(field.value);
        if (type != "offer" && type != "reminder" && type != "prompt" && type != "info")
            Fail(origin, field.line, "type must be offer, reminder, prompt or info");
        entry.type = type;
    }
    else if (key == "priority")
    {
        if (field.value.size() != 1 || field.value[0] < '1' || field.value[0] > '5')
            Fail(origin, field.line, "priority must be 1, 2, 3, 4 or 5");
        entry.priority = field.value[0] - '0';
    }
    else if (key == "activation-featured" || key == "expiration-featured")
    {
        bool& flag =
            key == "activation-featured" ? entry.activationFeatured : entry.expirationFeatured;
        if (!ParseFlag(field.value, flag))
            Fail(origin, field.line, key + " must be yes or no");
    }
    else if (key == "activation-new" || key == "activation-old" || key == "expiration" ||
             key == "deactivation")
        ApplyTime(key, field, entry, origin);
    else
        ApplyText(key, field, entry);
}

CHeadlineEntry BuildEntry(const Section& section, std::string_view origin)
{
    // Values are checked in the order they were written, so that the first
    // mistake in the text is the one reported.
    std::vector<std::pair<std::string, Field>> fields(section.fields.begin(), section.fields.end());
    std::sort(fields.begin(), fields.end(),
              [](const auto& a, const auto& b) { return a.second.line < b.second.line; });
    CHeadlineEntry entry;
    entry.id = section.id;
    for (const auto& [key, field] : fields)
        ApplyField(key, field, entry, origin);
    for (const char* key : kRequiredKeys)
    {
        if (section.fields.count(key) == 0)
            Fail(origin, section.line, "headline \"" + section.id + "\" has no " + key);
    }
    if (!(entry.activationNew <= entry.activationOld && entry.activationOld <= entry.expiration &&
          entry.expiration <= entry.deactivation))
        Fail(origin, section.line,
             "headline \"" + section.id +
                 "\": activation-new, activation-old, expiration and deactivation must not "
                 "decrease");
    return entry;
}

class CSectionCollector
{
public:
    explicit CSectionCollector(std::string_view origin) : m_origin(origin) {}

    void AddLine(std::string_view raw, size_t number);
    std::vector<CHeadlineEntry> Finish();

private:
    void StartSection(std::string_view header, size_t number);
    void AddField(std::string_view text, size_t number);
    void CloseSection();

    std::string_view m_origin;
    std::vector<Section> m_sections;
    std::string* m_lastValue = nullptr;
};

void CSectionCollector::AddLine(std::string_view raw, size_t number)
{
    const std::string_view text = Trim(raw);
    if (text.empty() || text.front() == '#')
    {
        m_lastValue = nullptr;
        return;
    }
    const bool indented = raw.front() == ' ' || raw.front() == '\t';
    if (indented && m_lastValue != nullptr)
    {
        *m_lastValue += " " + std::string(text);
        return;
    }
    if (text.front() == '[')
        StartSection(text, number);
    else
        AddField(text, number);
}

void CSectionCollector::StartSection(std::string_view header, size_t number)
{
    m_lastValue = nullptr;
    if (header.back() != ']')
        Fail(m_origin, number, "a section header is written [id]");
    const std::string id(Trim(header.substr(1, header.size() - 2)));
    if (id.empty() || id.find_first_of(" \t") != std::string::npos)
        Fail(m_origin, number, "a headline id is one word without blanks");
    for (const Section& section : m_sections)
    {
        if (section.id == id)
            Fail(m_origin, number,
                 "headline \"" + id + "\" is defined twice (first on line " +
                     std::to_string(section.line) + ")");
    }
    m_sections.push_back(Section{id, number, {}});
}

void CSectionCollector::AddField(std::string_view text, size_t number)
{
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        Fail(m_origin, number, "expected \"key = value\" or \"[id]\"");
    if (m_sections.empty())
        Fail(m_origin, number, "a key before the first [id] section");
    const std::string key = Lower(Trim(text.substr(0, eq)));
    if (kKnownKeys.count(key) == 0)
        Fail(m_origin, number, "unknown key \"" + key + "\"");
    auto& fields = m_sections.back().fields;
    if (fields.count(key) != 0)
        Fail(m_origin, number, "\"" + key + "\" is given twice");
    Field& field = fields[key];
    field.value = std::string(Trim(text.substr(eq + 1)));
    field.line = number;
    m_lastValue = &field.value;
}

std::vector<CHeadlineEntry> CSectionCollector::Finish()
{
    std::vector<CHeadlineEntry> entries;
    entries.reserve(m_sections.size());
    for (const Section& section : m_sections)
        entries.push_back(BuildEntry(section, m_origin));
    return entries;
}
} // namespace

std::vector<CHeadlineEntry> CCatalogueReader::Read(std::string_view text, std::string_view origin)
{
    CSectionCollector collector(origin);
    size_t number = 0;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        collector.AddLine(text.substr(0, end), ++number);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return collector.Finish();
}

std::vector<CHeadlineEntry> CCatalogueReader::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CCatalogueError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Read(text.str(), path);
}

bool CCatalogueReader::ParseDuration(std::string_view text, long long& seconds)
{
    text = Trim(text);
    long long unit = 1;
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text.back())))
    {
        switch (text.back())
        {
        case 's':
            unit = 1;
            break;
        case 'm':
            unit = 60;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'd':
            unit = 86400;
            break;
        default:
            return false;
        }
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    constexpr long long kLimit = 100LL * 365 * 86400;
    if (value > kLimit / unit || value < -kLimit / unit)
        return false;
    seconds = value * unit;
    return true;
}

} // namespace vesk::service
