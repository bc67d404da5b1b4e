#include "alert-service/CRateLimiter.h"

namespace vesk::service
{

CRateLimiter::CRateLimiter(unsigned limit, std::time_t windowSeconds)
    : m_limit(limit), m_window(windowSeconds > 0 ? windowSeconds : 1)
{
}

bool CRateLimiter::Allow(const std::string& installId, std::time_t now)
{
    if (m_limit == 0 || installId.empty())
        return true;
    std::lock_guard lock(m_mutex);
    if (now < m_windowStart || now >= m_windowStart + m_window)
    {
        m_counts.clear();
        m_windowStart = now - now % m_window;
    }
    const auto found = m_counts.find(installId);
    if (found == m_counts.end())
    {
        if (m_counts.size() < kMaxTracked)
            m_counts.emplace(installId, 1);
        return true;
    }
    return ++found->second <= m_limit;
}

} // namespace vesk::service
