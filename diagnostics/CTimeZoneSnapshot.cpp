#include "diagnostics/CTimeZoneSnapshot.h"

#include <mutex>

namespace vesk::common
{
namespace
{
constexpr std::int64_t kDay = 86400;
// Offsets are sampled this often across a span; zones do not change twice
// within it.
constexpr std::int64_t kProbeStep = 6 * 3600;
// Beyond this the C library is asked (its own limits apply there).
constexpr std::int64_t kMaxYear = 1000000;

thread_local CTimeZoneSnapshot* t_current = nullptr;
// Every reading of the zone by this library (tzset() here, mktime() in
// MakeTime) happens under this lock.
std::mutex g_zoneLock;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// The C library's offset at t, when its local time is plain arithmetic on
// that offset (no leap seconds).
bool PlainOffsetAt(std::int64_t t, long& offset)
{
    const std::time_t value = static_cast<std::time_t>(t);
    std::tm local{};
    if (::localtime_r(&value, &local) == nullptr)
        return false;
    offset = local.tm_gmtoff;
    const std::int64_t localSeconds =
        DaysFromCivil(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday) * kDay +
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return localSeconds == t + offset;
}
} // namespace

CTimeZoneSnapshot::CTimeZoneSnapshot() : m_outer(t_current)
{
    {
        const std::lock_guard<std::mutex> guard(g_zoneLock);
        ::tzset();
    }
    t_current = this;
}

std::time_t CTimeZoneSnapshot::MakeTime(std::tm& local)
{
    const std::lock_guard<std::mutex> guard(g_zoneLock);
    return std::mktime(&local);
}

CTimeZoneSnapshot::~CTimeZoneSnapshot()
{
    t_current = m_outer;
}

CTimeZoneSnapshot* CTimeZoneSnapshot::Current()
{
    return t_current;
}

const CTimeZoneSnapshot::Span& CTimeZoneSnapshot::SpanOf(std::int64_t day)
{
    Span& span = m_spans[(day % kSpans + kSpans) % kSpans];
    if (span.known && span.day == day)
        return span;
    span = Span{day, 0, true, true};
    for (std::int64_t t = (day - 1) * kDay; t <= (day + 2) * kDay; t += kProbeStep)
    {
        long offset = 0;
        if (!PlainOffsetAt(t, offset) || (t != (day - 1) * kDay && offset != span.offset))
        {
            span.steady = false;
            break;
        }
        span.offset = offset;
    }
    return span;
}

bool CTimeZoneSnapshot::ToSeconds(std::int64_t year, int month, int day, int hour, int minute,
                                  int second, std::int64_t& seconds)
{
    if (year < 1 || year > kMaxYear)
        return false;
    const std::int64_t local =
        (DaysFromCivil(year, month, 1) + day - 1) * kDay + hour * 3600 + minute * 60 + second;
    // Whatever the offset (less than a day), the answer lies in the span of
    // the local day.
    const Span& span = SpanOf(FloorDiv(local, kDay));
    if (!span.steady)
        return false;
    seconds = local - span.offset;
    return true;
}

bool CTimeZoneSnapshot::ToLocal(std::int64_t seconds, std::tm& local)
{
    if (seconds < -kMaxYear * 366 * kDay || seconds > kMaxYear * 366 * kDay)
        return false;
    const Span& span = SpanOf(FloorDiv(seconds, kDay));
    if (!span.steady)
        return false;
    const std::int64_t shifted = seconds + span.offset;
    const std::int64_t days = FloorDiv(shifted, kDay);
    const std::int64_t ofDay = shifted - days * kDay;
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, year, month, day);
    local.tm_year = static_cast<int>(year - 1900);
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = static_cast<int>(ofDay / 3600);
    local.tm_min = static_cast<int>(ofDay / 60 % 60);
    local.tm_sec = static_cast<int>(ofDay % 60);
    return true;
}

} // namespace vesk::common
