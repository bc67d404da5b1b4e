#include "config/CScheduler.h"

#include "diagnostics/CVeskLogger.h"

namespace vesk::common
{

CScheduler::CScheduler() : CScheduler(DefaultPollingInterval, DefaultHeadlineRefreshInterval) {}

CScheduler::CScheduler(std::uint32_t pollingInterval, std::uint32_t headlineRefreshInterval)
    : m_pDelay(std::make_unique<CPollingDelay>(pollingInterval)),
      m_pollingInterval(pollingInterval), m_headlineRefreshInterval(headlineRefreshInterval)
{
}

CScheduler::CScheduler(const CScheduler& other)
    : CScheduler(other.m_pollingInterval, other.m_headlineRefreshInterval)
{
}

CScheduler& CScheduler::operator=(const CScheduler& other)
{
    if (this != &other)
    {
        m_pDelay = std::make_unique<CPollingDelay>(other.m_pollingInterval);
        m_pollingInterval = other.m_pollingInterval;
        m_headlineRefreshInterval = other.m_headlineRefreshInterval;
    }
    return *this;
}

CScheduler::~CScheduler() = default;

std::uint32_t CScheduler::GetInitialWaitForPolling() const
{
    const std::uint32_t delay = m_pDelay->GetNextDelay();
    CVeskLogger("vesk::common::CScheduler::GetInitialWaitForPolling", SeverityNote)
        .LogEvent("Polling will start in %d seconds", static_cast<int>(delay / 1000));
    return delay;
}

} // namespace vesk::common
