// The engine told of the system's network and sleep, against the reference
// service: polls that wait for the network, failures without a network that
// are not shown, the poll after a long sleep, and headlines and polls across
// a step of the wall clock (through the clock seam).
#include "CServiceFixture.h"

#include "config/CScheduler.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::HasSubstr;
using testing::Not;
using vesk::common::CConfiguration;
using vesk::common::CScheduler;
using namespace vesk::test;

namespace
{
constexpr std::uint32_t kHour = 3600000;

class EngineSystemEventsTest : public CServiceFixture
{
protected:
    void SetUp() override
    {
        CServiceFixture::SetUp();
        EnrollDirectly();
    }

    void UseIntervals(std::uint32_t polling, std::uint32_t refresh)
    {
        CConfiguration::Instance().SetSchedulerForTesting(CScheduler(polling, refresh));
    }

    std::size_t Polls() const { return Requests("getMessages"); }

    std::size_t CountOf(const std::string& name) const
    {
        const auto names = m_client.Names();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(EngineSystemEventsTest, AStartWithoutANetworkWaitsForItAndThenPollsAtOnce)
{
    UseIntervals(kHour, 600000);
    EXPECT_FALSE(Engine().SetNetworkAvailable(false));
    Engine().StartEngine(&m_client);
    ASSERT_TRUE(
        Eventually([] { return ReadLog().find("the poll waits for it") != std::string::npos; }));
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(Polls(), 0u);
    EXPECT_EQ(CountOf("CommError"), 0u);

    const auto back = std::chrono::steady_clock::now();
    EXPECT_TRUE(Engine().SetNetworkAvailable(true));
    ASSERT_TRUE(Eventually([&] { return Polls() == 1; }, 5s));
    std::printf("network back to poll: %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - back)
                                           .count()));
    // Nothing was held any more and the poll succeeded: another return asks
    // for nothing.
    ASSERT_TRUE(EngineSettled());
    EXPECT_FALSE(Engine().SetNetworkAvailable(false));
    EXPECT_FALSE(Engine().SetNetworkAvailable(true));
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(Polls(), 1u);
}

TEST_F(EngineSystemEventsTest, AHeldPollRunsAtTheNextAnchoredTimeAndItsFailureOfflineIsNotShown)
{
    UseIntervals(700, 600000);
    Fault("mode=http-status&code=503&action=getMessages&times=20");
    Engine().SetNetworkAvailable(false);
    Engine().StartEngine(&m_client);
    // The start's poll is held, runs at the first anchored time anyway, and
    // the next one is held again: about every other interval.
    ASSERT_TRUE(Eventually([&] { return Polls() >= 2; }, 5s));
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(CountOf("CommError"), 0u) << testing::PrintToString(m_client.Names());
    EXPECT_THAT(ReadLog(), HasSubstr("the failed poll is not shown as an error"));

    // The network is back and the last poll failed: a poll at once, whose
    // failure now is an error.
    const std::size_t before = Polls();
    EXPECT_TRUE(Engine().SetNetworkAvailable(true));
    ASSERT_TRUE(Eventually([&] { return Polls() > before && CountOf("CommError") > 0; }, 2s))
        << RequestLog();
}

TEST_F(EngineSystemEventsTest, AWakePollsOnlyWhenTheLastSuccessIsOlderThanTheInterval)
{
    CShiftedClock clock;
    UseIntervals(kHour, 600000);
    Engine().StartEngine(&m_client);
    ASSERT_TRUE(Eventually([&] { return Polls() == 1; }));
    ASSERT_TRUE(EngineSettled());

    // A short nap: the last success is recent, no poll.
    clock.Advance(20 * 60);
    EXPECT_FALSE(Engine().PollServerIfStale());
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(Polls(), 1u);

    // A night asleep: a poll at once.
    clock.Advance(8 * 3600);
    EXPECT_TRUE(Engine().PollServerIfStale());
    ASSERT_TRUE(Eventually([&] { return Polls() == 2; }, 5s));
    ASSERT_TRUE(EngineSettled());

    // Another night, woken before the network: the poll waits for it.
    clock.Advance(8 * 3600);
    Engine().SetNetworkAvailable(false);
    EXPECT_TRUE(Engine().PollServerIfStale());
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(Polls(), 2u);
    EXPECT_TRUE(Engine().SetNetworkAvailable(true));
    ASSERT_TRUE(Eventually([&] { return Polls() == 3; }, 5s));
    EXPECT_EQ(CountOf("CommError"), 0u);
}

// A sleep moves the wall clock on while the polling thread's own wait stands
// still. On waking the thread measures its wait to the next anchored time
// from the clock again, without a poll of its own: the next regular poll
// keeps its anchored time instead of coming the slept time late.
TEST_F(EngineSystemEventsTest, AWakeKeepsTheNextRegularPollOnItsAnchoredTime)
{
    CShiftedClock clock;
    UseIntervals(4000, 600000);
    Engine().StartEngine(&m_client);
    ASSERT_TRUE(Eventually([&] { return Polls() == 1; }));
    // The first regular poll; the next one is 4 s on, by either clock.
    ASSERT_TRUE(Eventually([&] { return Polls() == 2; }, 6s));
    const auto second = std::chrono::steady_clock::now();

    clock.Advance(3); // three seconds asleep
    Engine().ResyncWithClock();
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(Polls(), 2u) << "the wake itself does not poll";
    ASSERT_TRUE(Eventually([&] { return Polls() == 3; }, 5s));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - second)
                          .count();
    EXPECT_LT(took, 2500) << "the poll came a whole interval after the last one";
}

// A wall clock stepped forward and back while the engine runs: the next
// refresh shows what is due at the new time, and a step back does not stall
// the refresh schedule (each refresh reports a state).
TEST_F(EngineSystemEventsTest, AClockStepShowsTheRightHeadlinesAtTheNextRefresh)
{
    CShiftedClock clock;
    UseIntervals(kHour, 250);
    Push("S1", "Step offer", 3600, 7200);
    Engine().StartEngine(&m_client);
    ASSERT_TRUE(
        Eventually([&] { return Engine().GetHTML().find("Step offer") != std::string::npos; }));

    clock.Advance(3 * 3600);
    ASSERT_TRUE(
        Eventually([&] { return Engine().GetHTML().find("Step offer") == std::string::npos; }, 2s));

    clock.Advance(-3 * 3600);
    ASSERT_TRUE(
        Eventually([&] { return Engine().GetHTML().find("Step offer") != std::string::npos; }, 2s));
    const std::size_t states = m_client.Count();
    // Refreshes go on every 250 ms, not an hour and more after the step.
    EXPECT_TRUE(m_client.WaitForCount(states + 4, 2s)) << testing::PrintToString(m_client.Names());
}
} // namespace
