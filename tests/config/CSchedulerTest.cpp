#include "config/CScheduler.h"
#include "config/CPollingDelay.h"

#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>
#include <set>

using vesk::common::CPollingDelay;
using vesk::common::CScheduler;

namespace
{
TEST(PollingDelay, DelayIsWholeSecondsWithinTheInterval)
{
    CPollingDelay delay(1800000);
    std::set<std::uint32_t> seen;
    for (std::int64_t t = 1150000000; t < 1150000000 + 2000; ++t)
    {
        const std::uint32_t ms = delay.GetNextDelayAt(t, 0);
        ASSERT_EQ(ms % 1000, 0u);
        ASSERT_LE(ms, 1800000u);
        EXPECT_EQ(delay.GetLastDelaySeconds() * 1000, ms);
        seen.insert(ms);
    }
    EXPECT_GT(seen.size(), 500u);
}

TEST(PollingDelay, SeedIsDefinedFarPast2038)
{
    // sin(t) * t * 1.123456789 leaves the 32-bit range from 2030 on; the
    // seed is that value modulo 2^32 (checked without overflow by UBSan).
    for (std::int64_t t : {INT64_C(1910000000), INT64_C(1950000001), INT64_C(2200000000),
                           INT64_C(4102444800), INT64_C(32503680000)})
    {
        const std::uint32_t seed = CPollingDelay::TimeSeed(t);
        EXPECT_EQ(seed, CPollingDelay::TimeSeed(t));
        EXPECT_LE(CPollingDelay::Draw(seed), 32767u);
    }
    EXPECT_EQ(CPollingDelay::TimeSeed(0), 0u);
}

TEST(PollingDelay, ClientsStartedInOneSecondDrawDifferentDelays)
{
    CPollingDelay delay(1800000);
    std::set<std::uint32_t> delays;
    for (std::uint32_t process = 1; process <= 200; ++process)
        delays.insert(delay.GetNextDelayAt(1700000000, process * 2654435761u));
    EXPECT_GT(delays.size(), 150u);
    EXPECT_EQ(CPollingDelay::ProcessValue(), CPollingDelay::ProcessValue());
}

TEST(Scheduler, HalfHourPollsMinuteRefreshesAndALoggedInitialWait)
{
    const CScheduler scheduler;
    EXPECT_EQ(scheduler.GetPollingInterval(), 1800000u);
    EXPECT_EQ(scheduler.GetHeadlineRefreshInterval(), 60000u);
    const std::uint32_t wait = scheduler.GetInitialWaitForPolling();
    EXPECT_LE(wait, 1800000u);

    const CScheduler copy(scheduler);
    EXPECT_EQ(copy.GetPollingInterval(), 1800000u);
    const CScheduler fast(4000, 500);
    EXPECT_LE(fast.GetInitialWaitForPolling(), 4000u);

    const std::string log = vesk::test::CTestEnvironment::ReadFile(
        vesk::test::CTestEnvironment::DataPath() + "/Vesk.log");
    EXPECT_NE(log.find(" - Note <vesk::common::CScheduler::GetInitialWaitForPolling()>: "
                       "Polling will start in " +
                       std::to_string(wait / 1000) + " seconds\n"),
              std::string::npos)
        << log;
}
} // namespace
