#include "alert-service/CServiceLog.h"

#include <cstdio>
#include <ctime>

namespace vesk::service
{
namespace
{
std::string Quoted(const std::string& value)
{
    std::string text = "\"";
    for (const unsigned char c : value)
    {
        if (c == '"' || c == '\\')
            text += std::string("\\") + static_cast<char>(c);
        else if (c < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text += escape;
        }
        else
            text += static_cast<char>(c);
    }
    return text + "\"";
}
} // namespace

std::string CServiceLog::Line(std::time_t at, const char* level, const char* event, CFields fields)
{
    std::tm utc{};
    gmtime_r(&at, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = "{\"time\":" + Quoted(stamp) + ",\"level\":" + Quoted(level) +
                       ",\"event\":" + Quoted(event);
    for (const auto& [key, value] : fields)
        line += "," + Quoted(key) + ":" + Quoted(value);
    return line + "}\n";
}

void CServiceLog::Write(const char* level, const char* event, CFields fields)
{
    const std::string line = Line(std::time(nullptr), level, event, fields);
    // One write per line, so lines of several threads do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace vesk::service
