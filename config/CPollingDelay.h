#pragma once

#include "VeskExport.h"

#include <cstdint>

namespace vesk::common
{

// Draws the random wait before the first regular poll: 0 to the polling
// interval, in whole seconds. The draw is seeded from the start time and,
// so that clients started in the same second do not poll in lockstep, from
// a random value of this process.
class VESK_EXPORT CPollingDelay
{
public:
    explicit CPollingDelay(std::uint32_t pollingIntervalMs);

    // A new delay in milliseconds, drawn at the current time.
    std::uint32_t GetNextDelay();
    // The same draw for a given start time and process value.
    std::uint32_t GetNextDelayAt(std::int64_t seconds, std::uint32_t processValue);
    std::uint32_t GetLastDelaySeconds() const { return m_lastDelaySeconds; }

    // The seed of a start time alone: sin(t) * t * 1.123456789, reduced
    // modulo 2^32 (it leaves the 32-bit range from 2030 on).
    static std::uint32_t TimeSeed(std::int64_t seconds);
    // One value 0..32767 of the generator seeded with seed.
    static std::uint32_t Draw(std::uint32_t seed);
    // This process's random value (the same on every call).
    static std::uint32_t ProcessValue();

private:
    std::uint32_t m_pollingIntervalMs;
    std::uint32_t m_lastDelaySeconds = 0;
};

} // namespace vesk::common
