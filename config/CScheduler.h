#pragma once

#include "VeskExport.h"
#include "config/CPollingDelay.h"

#include <cstdint>
#include <memory>

namespace vesk::common
{

// The polling schedule: a random initial wait, the polling interval and the
// headline refresh interval, all in milliseconds.
class VESK_EXPORT CScheduler
{
public:
    static constexpr std::uint32_t DefaultPollingInterval = 1800000;       // 30 minutes
    static constexpr std::uint32_t DefaultHeadlineRefreshInterval = 60000; // 1 minute

    CScheduler();
    // Other intervals, for tests that cannot wait half an hour.
    CScheduler(std::uint32_t pollingInterval, std::uint32_t headlineRefreshInterval);
    CScheduler(const CScheduler& other);
    CScheduler& operator=(const CScheduler& other);
    virtual ~CScheduler();

    // Draws a new initial wait, logs it and returns it.
    std::uint32_t GetInitialWaitForPolling() const;
    std::uint32_t GetPollingInterval() const { return m_pollingInterval; }
    std::uint32_t GetHeadlineRefreshInterval() const { return m_headlineRefreshInterval; }

private:
    std::unique_ptr<CPollingDelay> m_pDelay;
    std::uint32_t m_pollingInterval;
    std::uint32_t m_headlineRefreshInterval;
};

} // namespace vesk::common
