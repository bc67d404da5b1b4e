#pragma once

#include "VeskExport.h"

#include <cstdint>
#include <ctime>

namespace vesk::common
{

// One reading of the local time zone for a batch of conversions. Making one
// reads the zone again (a changed TZ or zone file is followed from then on);
// while it lives, CVeskTime's local conversions on the same thread use that
// reading instead of asking the C library to check the zone file for every
// value. Days on which the zone changes its offset, and zones with leap
// seconds, still go through the C library, so results are the same as
// without a snapshot. Snapshots nest; each belongs to the thread that made it.
class VESK_EXPORT CTimeZoneSnapshot
{
public:
    CTimeZoneSnapshot();
    ~CTimeZoneSnapshot();

    CTimeZoneSnapshot(const CTimeZoneSnapshot&) = delete;
    CTimeZoneSnapshot& operator=(const CTimeZoneSnapshot&) = delete;

    // The innermost snapshot of this thread, or null.
    static CTimeZoneSnapshot* Current();
    // mktime(), serialised with the readings of the zone: the C library
    // guards its zone state with a lock of its own, which the thread
    // checker cannot see.
    static std::time_t MakeTime(std::tm& local);

    // Seconds since the epoch of a local date and time (month 1-12; a day past
    // the month's end runs into the next). False when this snapshot cannot
    // tell on its own: the caller asks the C library.
    bool ToSeconds(std::int64_t year, int month, int day, int hour, int minute, int second,
                   std::int64_t& seconds);
    // The local year, month, day, hour, minute and second of seconds (the
    // other fields of local are left alone); false as above.
    bool ToLocal(std::int64_t seconds, std::tm& local);

private:
    // Three days, from the day before a day to the day after it, and whether
    // the zone keeps one offset all through them.
    struct Span
    {
        std::int64_t day = 0;
        long offset = 0;
        bool steady = false;
        bool known = false;
    };

    const Span& SpanOf(std::int64_t day);

    static constexpr int kSpans = 32;
    Span m_spans[kSpans];
    CTimeZoneSnapshot* m_outer = nullptr;
};

} // namespace vesk::common
