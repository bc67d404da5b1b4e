#include "page/CRestartBudget.h"

namespace vesk::client
{

bool CRestartBudget::Take(Clock::time_point now)
{
    while (!m_taken.empty() && now - m_taken.front() >= m_within)
        m_taken.pop_front();
    if (static_cast<int>(m_taken.size()) >= m_restarts)
        return false;
    m_taken.push_back(now);
    return true;
}

} // namespace vesk::client
