#include "config/SettingText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

namespace vesk::common
{

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool EqualsNoCase(const std::string& text, const char* word)
{
    return ::strcasecmp(text.c_str(), word) == 0;
}

int LeadingInteger(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::uint64_t PositiveNumber(const std::string& text)
{
    const std::string digits = Trimmed(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

const char* FlagText(bool on)
{
    return on ? "TRUE" : "FALSE";
}

} // namespace vesk::common
