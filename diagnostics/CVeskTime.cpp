#include "diagnostics/CVeskTime.h"

#include "diagnostics/CTimeZoneSnapshot.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <string_view>

namespace vesk::common
{
namespace
{
std::atomic<CVeskTime::ClockFunction> g_clock{nullptr};

CVeskTime SystemNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return CVeskTime(static_cast<std::int64_t>(now.tv_sec),
                     static_cast<std::uint16_t>(now.tv_nsec / 1000000));
}

// Floor division and its remainder, so that negative amounts of
// milliseconds move back in time like positive ones move forward.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The local broken-down time of seconds; false when it is out of range.
bool LocalTime(std::int64_t seconds, std::tm& local)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    return ::localtime_r(&t, &local) != nullptr;
}

// The local date and time of seconds (the fields of the text forms only),
// from the thread's time zone snapshot where it can tell.
bool LocalDateTime(std::int64_t seconds, std::tm& local)
{
    CTimeZoneSnapshot* const zone = CTimeZoneSnapshot::Current();
    if (zone != nullptr && zone->ToLocal(seconds, local))
        return true;
    return LocalTime(seconds, local);
}

// Reads the text as items separated by whitespace, '/' and ':' the way
// scanf("%d") and scanf("%s") read them once those two are made blanks, but
// saturates instead of overflowing.
class CItemReader
{
public:
    explicit CItemReader(std::string_view text) : m_text(text) {}

    bool ReadInteger(long long& value)
    {
        SkipBlanks();
        bool negative = false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
            negative = m_text[m_pos++] == '-';
        if (m_pos >= m_text.size() || !IsDigit(m_text[m_pos]))
            return false;
        value = 0;
        for (; m_pos < m_text.size() && IsDigit(m_text[m_pos]); ++m_pos)
            value = value > INT_MAX ? value : value * 10 + (m_text[m_pos] - '0');
        if (negative)
            value = -value;
        return true;
    }

    bool ReadWord(std::string_view& word)
    {
        SkipBlanks();
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !IsBlank(m_text[m_pos]))
            ++m_pos;
        word = m_text.substr(start, m_pos - start);
        return !word.empty();
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsBlank(char c)
    {
        // Digits and letters are blank in no locale: only the other
        // characters need the C library's answer.
        if (IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return false;
        return c == '/' || c == ':' || c == ' ' || std::isspace(static_cast<unsigned char>(c)) != 0;
    }
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Reads the form AsText() writes, "m/d/yyyy h:mm:ss AM" and nothing after
// it, without the general reader's steps; anything else (other blanks, signs,
// long numbers, text after the word) is left to CItemReader, which reads this
// form to the same values.
bool ReadWrittenForm(std::string_view text, long long (&numbers)[6], std::string_view& word)
{
    constexpr char kAfter[] = {'/', '/', ' ', ':', ':', ' '};
    constexpr std::size_t kMaxDigits = 9; // never saturates
    std::size_t at = 0;
    for (std::size_t n = 0; n < std::size(numbers); ++n)
    {
        const std::size_t start = at;
        long long value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        {
            if (at - start == kMaxDigits)
                return false;
            value = value * 10 + (text[at++] - '0');
        }
        if (at == start || at >= text.size() || text[at] != kAfter[n])
            return false;
        numbers[n] = value;
        ++at;
    }
    word = text.substr(at);
    return word == "AM" || word == "PM";
}

bool InRange(long long value, long long low, long long high)
{
    return value >= low && value <= high;
}
} // namespace

CVeskTime CVeskTime::Now()
{
    const ClockFunction clock = g_clock.load(std::memory_order_acquire);
    return clock != nullptr ? clock() : SystemNow();
}

void CVeskTime::SetClock(ClockFunction clock)
{
    g_clock.store(clock, std::memory_order_release);
}

CVeskTime CVeskTime::AddSeconds(std::int64_t seconds) const
{
    return CVeskTime(Seconds + seconds, Milliseconds);
}

CVeskTime CVeskTime::AddMilliseconds(std::int64_t milliseconds) const
{
    CVeskTime result(*this);
    return result.AddMillisecondsInPlace(milliseconds);
}

CVeskTime& CVeskTime::AddMillisecondsInPlace(std::int64_t milliseconds)
{
    const std::int64_t total = static_cast<std::int64_t>(Milliseconds) + milliseconds;
    const std::int64_t carry = FloorDiv(total, 1000);
    Seconds += carry;
    Milliseconds = static_cast<std::uint16_t>(total - carry * 1000);
    return *this;
}

std::int64_t CVeskTime::MillisecondsSince(const CVeskTime& other) const
{
    return (Seconds - other.Seconds) * 1000 + static_cast<std::int64_t>(Milliseconds) -
           static_cast<std::int64_t>(other.Milliseconds);
}

bool CVeskTime::Parse(std::string_view text)
{
    // The text ends at a NUL, as the one that AsText() appends.
    const std::string_view items = text.substr(0, text.find('\0'));
    long long numbers[6];
    std::string_view word;
    if (!ReadWrittenForm(items, numbers, word))
    {
        CItemReader reader(items);
        for (long long& number : numbers)
        {
            if (!reader.ReadInteger(number))
                return false;
        }
        if (!reader.ReadWord(word))
            return false;
    }
    auto [month, day, year, hour, minute, second] = numbers;
    if (hour == 12)
        hour = 0;
    if (word[0] == 'P')
        hour += 12;
    if (!InRange(month, 1, 12) || !InRange(day, 1, 31) || !InRange(year, 1970, INT_MAX) ||
        !InRange(hour, 0, 23) || !InRange(minute, 0, 59) || !InRange(second, 0, 59) ||
        (word != "AM" && word != "PM"))
        return false;

    CTimeZoneSnapshot* const zone = CTimeZoneSnapshot::Current();
    std::int64_t fromSnapshot = 0;
    if (zone != nullptr && zone->ToSeconds(year, static_cast<int>(month), static_cast<int>(day),
                                           static_cast<int>(hour), static_cast<int>(minute),
                                           static_cast<int>(second), fromSnapshot))
    {
        Seconds = fromSnapshot;
        return true;
    }

    std::tm local{};
    local.tm_mon = static_cast<int>(month - 1);
    local.tm_mday = static_cast<int>(day);
    local.tm_year = static_cast<int>(year - 1900);
    local.tm_hour = static_cast<int>(hour);
    local.tm_min = static_cast<int>(minute);
    local.tm_sec = static_cast<int>(second);
    local.tm_isdst = -1;
    // mktime() may return -1 for a valid time (one second before the epoch
    // in UTC); it leaves tm_wday alone only when it fails.
    local.tm_wday = -1;
    const std::time_t converted = CTimeZoneSnapshot::MakeTime(local);
    if (converted == static_cast<std::time_t>(-1) && local.tm_wday == -1)
        return false;
    Seconds = static_cast<std::int64_t>(converted);
    return true;
}

std::string CVeskTime::AsText() const
{
    const std::string date = DateAsText();
    return date.empty() ? date : date + " " + TimeAsText();
}

std::string CVeskTime::DateAsText() const
{
    std::tm local{};
    if (!LocalDateTime(Seconds, local))
        return std::string();
    return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
           std::to_string(local.tm_year + 1900LL);
}

std::string CVeskTime::TimeAsText() const
{
    std::tm local{};
    if (!LocalDateTime(Seconds, local))
        return std::string();
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d %s", hour12, local.tm_min, local.tm_sec,
                  local.tm_hour < 12 ? "AM" : "PM");
    std::string result(text);
    result += '\0';
    return result;
}

std::string CVeskTime::Format(const char* pattern) const
{
    std::tm local{};
    if (pattern == nullptr || !LocalTime(Seconds, local))
        return std::string();
    char text[256];
    const std::size_t length = std::strftime(text, sizeof text, pattern, &local);
    return std::string(text, length);
}

} // namespace vesk::common
