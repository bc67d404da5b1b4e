#pragma once

#include "VeskExport.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::common
{

// Date-time value: seconds since 1970-01-01 00:00:00 UTC plus milliseconds.
// Its text form "6/22/2006 7:15:18 PM" (local time) travels between the
// server, the headline files and the record.
class VESK_EXPORT CVeskTime
{
public:
    std::int64_t Seconds = 0;
    std::uint16_t Milliseconds = 0;

    CVeskTime() = default;
    explicit CVeskTime(std::int64_t seconds, std::uint16_t milliseconds = 0)
        : Seconds(seconds), Milliseconds(milliseconds)
    {
    }

    // The current time, from the system clock or from the test clock.
    static CVeskTime Now();
    // Test seam: replaces the clock behind Now(); null restores the system
    // clock. Safe to call while other threads read the time.
    using ClockFunction = CVeskTime (*)();
    static void SetClock(ClockFunction clock);

    // Seconds first, then milliseconds.
    auto operator<=>(const CVeskTime& other) const = default;

    CVeskTime AddSeconds(std::int64_t seconds) const;
    // m >= 0 milliseconds.
    CVeskTime AddMilliseconds(std::int64_t milliseconds) const;
    CVeskTime& AddMillisecondsInPlace(std::int64_t milliseconds);
    // (this - other) in milliseconds.
    std::int64_t MillisecondsSince(const CVeskTime& other) const;

    // Accepts "month/day/year hour:minute:second AM|PM" (local time); false
    // leaves the value unchanged.
    bool Parse(std::string_view text);
    // DateAsText() + " " + TimeAsText(); ends with one NUL character that is
    // part of the returned string. A value too far out for the local
    // calendar gives empty texts.
    std::string AsText() const;
    std::string DateAsText() const;
    std::string TimeAsText() const;
    // strftime() on the local time; empty when the result exceeds 255 chars.
    std::string Format(const char* pattern) const;
};

} // namespace vesk::common
