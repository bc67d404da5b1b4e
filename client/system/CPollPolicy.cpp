#include "system/CPollPolicy.h"

#include "diagnostics/CVeskLogger.h"
#include "system/CNetworkWatch.h"
#include "system/CSystemPowerWatch.h"

#include <algorithm>

namespace vesk::client
{

CPollPolicy::CPollPolicy(vesk::common::EngineAccessor engine, QObject* parent)
    : QObject(parent), m_engine(engine), m_power(new CSystemPowerWatch(this)),
      m_network(new CNetworkWatch(this))
{
    m_nudgeTimer.setSingleShot(true);
    connect(&m_nudgeTimer, &QTimer::timeout, this, &CPollPolicy::Nudge);
    connect(m_power, &CSystemPowerWatch::Resumed, this, &CPollPolicy::OnResumed);
    connect(m_network, &CNetworkWatch::OnlineChanged, this, &CPollPolicy::OnOnlineChanged);
    // Before the engine starts, so that a start without a network waits for
    // it instead of failing its first poll.
    if (m_network->HasBackend() && !m_network->IsOnline())
        OnOnlineChanged(false);
}

void CPollPolicy::OnResumed()
{
    try
    {
        // Headlines may have fallen due or expired during the sleep, and the
        // engine's waits stood still.
        m_engine().ResyncWithClock();
    }
    catch (...)
    {
        vesk::common::CVeskLogger("CPollPolicy::OnResumed")
            .LogException("Could not refresh the headlines after the system woke.");
    }
    m_wakePending = true;
    Schedule(ResumeSettleMs);
}

void CPollPolicy::OnOnlineChanged(bool online)
{
    if (online)
    {
        m_returnPending = true;
        Schedule(NetworkSettleMs);
        return;
    }
    m_returnPending = false;
    try
    {
        m_engine().SetNetworkAvailable(false);
    }
    catch (...)
    {
        vesk::common::CVeskLogger("CPollPolicy::OnOnlineChanged")
            .LogException("Could not tell the engine that the network is gone.");
    }
}

void CPollPolicy::Schedule(int settleMs)
{
    int delay = settleMs;
    if (m_sinceNudge.isValid())
        delay =
            static_cast<int>(std::max<qint64>(delay, MinimumSpacingMs - m_sinceNudge.elapsed()));
    if (m_nudgeTimer.isActive())
        delay = std::min(delay, m_nudgeTimer.remainingTime());
    m_nudgeTimer.start(std::max(delay, 0));
}

void CPollPolicy::Nudge()
{
    m_sinceNudge.start();
    try
    {
        bool polled = false;
        if (m_returnPending && m_network->IsOnline())
        {
            m_returnPending = false;
            polled = m_engine().SetNetworkAvailable(true);
        }
        if (m_wakePending)
        {
            m_wakePending = false;
            if (!polled)
                m_engine().PollServerIfStale();
        }
    }
    catch (...)
    {
        vesk::common::CVeskLogger("CPollPolicy::Nudge")
            .LogException("Could not ask the engine for a poll.");
    }
}

} // namespace vesk::client
