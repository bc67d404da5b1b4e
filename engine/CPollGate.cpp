#include "engine/CPollGate.h"

namespace vesk::common
{

bool CPollGate::Admit(Trigger trigger)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const bool runs = trigger == Trigger::Forced || m_networkAvailable ||
                      (trigger == Trigger::Scheduled && m_held);
    m_held = !runs;
    return runs;
}

bool CPollGate::SetNetworkAvailable(bool available)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const bool returned = available && !m_networkAvailable;
    m_networkAvailable = available;
    return returned && (m_held || m_lastFailed);
}

bool CPollGate::IsNetworkAvailable() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_networkAvailable;
}

bool CPollGate::RequestOrHold()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_networkAvailable)
        m_held = true;
    return m_networkAvailable;
}

bool CPollGate::IsHeld() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_held;
}

void CPollGate::RecordSuccess(const CVeskTime& when)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lastSuccess = when;
    m_lastFailed = false;
}

void CPollGate::RecordFailure()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lastFailed = true;
}

bool CPollGate::IsStale(const CVeskTime& now, std::uint32_t maxAge) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A success "in the future" means the clock was set back: its age is
    // unknown, so it counts as old.
    return !m_lastSuccess || now.MillisecondsSince(*m_lastSuccess) > maxAge || now < *m_lastSuccess;
}

} // namespace vesk::common
