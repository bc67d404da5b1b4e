#pragma once

#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vesk::service
{

// Requests per installation within a fixed window of time (this process's
// share: each process behind a front counts its own). Memory is bounded by
// the installations seen in two windows, and by a hard cap beyond which new
// installations go uncounted until the window turns. Safe to use from
// several threads.
class CRateLimiter
{
public:
    static constexpr size_t kMaxTracked = 2'000'000;

    // limit 0: no limit.
    CRateLimiter(unsigned limit, std::time_t windowSeconds);

    // Counts one request; false when the installation is over its limit.
    bool Allow(const std::string& installId, std::time_t now);
    unsigned Limit() const { return m_limit; }

private:
    unsigned m_limit;
    std::time_t m_window;
    std::mutex m_mutex;
    std::time_t m_windowStart = 0;
    std::unordered_map<std::string, unsigned> m_counts;
};

} // namespace vesk::service
