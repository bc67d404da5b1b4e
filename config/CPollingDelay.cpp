#include "config/CPollingDelay.h"

#include <cmath>
#include <ctime>
#include <random>

namespace vesk::common
{

CPollingDelay::CPollingDelay(std::uint32_t pollingIntervalMs)
    : m_pollingIntervalMs(pollingIntervalMs)
{
}

std::uint32_t CPollingDelay::GetNextDelay()
{
    return GetNextDelayAt(static_cast<std::int64_t>(std::time(nullptr)), ProcessValue());
}

std::uint32_t CPollingDelay::GetNextDelayAt(std::int64_t seconds, std::uint32_t processValue)
{
    const std::uint32_t intervalSeconds = m_pollingIntervalMs / 1000;
    const std::uint32_t r = Draw(TimeSeed(seconds) ^ processValue);
    m_lastDelaySeconds =
        static_cast<std::uint32_t>(r * static_cast<double>(intervalSeconds) * (1.0 / 32767.0));
    return m_lastDelaySeconds * 1000;
}

std::uint32_t CPollingDelay::TimeSeed(std::int64_t seconds)
{
    const double t = static_cast<double>(seconds);
    const double value = std::trunc(std::sin(t) * t * 1.123456789);
    // Reduce modulo 2^32 before converting: a plain conversion of a value
    // outside the 32-bit range is undefined.
    const double wrapped = std::fmod(value, 4294967296.0);
    const double positive = wrapped < 0 ? wrapped + 4294967296.0 : wrapped;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(positive));
}

std::uint32_t CPollingDelay::Draw(std::uint32_t seed)
{
    // A linear congruential step like the C library's rand(), 15-bit result.
    std::uint32_t state = seed * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFFu;
}

std::uint32_t CPollingDelay::ProcessValue()
{
    static const std::uint32_t value = []
    {
        std::random_device device;
        return static_cast<std::uint32_t>(device());
    }();
    return value;
}

} // namespace vesk::common
