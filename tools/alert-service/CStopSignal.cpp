#include "alert-service/CStopSignal.h"

namespace vesk::service
{

bool CStopSignal::WaitFor(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_for(lock, duration, [this] { return m_raised; });
}

void CStopSignal::Raise()
{
    {
        std::lock_guard lock(m_mutex);
        m_raised = true;
    }
    m_changed.notify_all();
}

void CStopSignal::Reset()
{
    std::lock_guard lock(m_mutex);
    m_raised = false;
}

bool CStopSignal::IsRaised() const
{
    std::lock_guard lock(m_mutex);
    return m_raised;
}

} // namespace vesk::service
