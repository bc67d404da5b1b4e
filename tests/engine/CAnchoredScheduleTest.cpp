#include "engine/CAnchoredSchedule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

using vesk::common::CAnchoredSchedule;
using vesk::common::CVeskTime;
using vesk::common::CWorkerThread;

namespace
{
constexpr std::int64_t kMinute = 60000;
constexpr std::int64_t kStart = 1700000000000; // ms since 1970

std::atomic<std::int64_t> g_nowMs{kStart};

CVeskTime FakeNow()
{
    const std::int64_t ms = g_nowMs.load();
    return CVeskTime(ms / 1000, static_cast<std::uint16_t>(ms % 1000));
}

std::int64_t Ms(const CVeskTime& t)
{
    return t.Seconds * 1000 + t.Milliseconds;
}

// Drives CAnchoredSchedule::Run on the fake clock without any real waiting.
// Each scripted step says how a wait ends: after the full wait (timed out),
// woken after `after` ms ("Connect Now"), or stopped. Each run of the work
// takes `workMs` of fake time (or the scripted long durations).
class CScriptedLoop
{
public:
    struct SStep
    {
        CWorkerThread::WaitResult result;
        std::int64_t after = 0; // ms into the wait, for Woken
    };

    std::vector<std::int64_t> Run(std::uint32_t firstWait, std::uint32_t interval,
                                  std::deque<SStep> steps, std::deque<std::int64_t> workMs = {})
    {
        g_nowMs = kStart;
        CVeskTime::SetClock(&FakeNow);
        std::vector<std::int64_t> runs;
        CAnchoredSchedule::Run(
            firstWait, interval,
            [&](std::uint32_t wait)
            {
                waits.push_back(wait);
                if (steps.empty())
                    return CWorkerThread::Stopped;
                const SStep step = steps.front();
                steps.pop_front();
                if (step.result == CWorkerThread::TimedOut)
                    g_nowMs += wait;
                else if (step.result == CWorkerThread::Woken)
                    g_nowMs += step.after;
                return step.result;
            },
            [&]
            {
                runs.push_back(g_nowMs.load() - kStart);
                const std::int64_t duration = workMs.empty() ? 0 : workMs.front();
                if (!workMs.empty())
                    workMs.pop_front();
                g_nowMs += duration;
            });
        CVeskTime::SetClock(nullptr);
        return runs;
    }

    std::vector<std::uint32_t> waits;
};

constexpr auto Timeout = CWorkerThread::TimedOut;
constexpr auto Woken = CWorkerThread::Woken;

TEST(AnchoredSchedule, PollsStayOnTheirAnchorsAcrossConnectNow)
{
    // The engine wakes the loop at start, so the first wait ends at once.
    CScriptedLoop loop;
    const auto runs = loop.Run(10 * kMinute, 30 * kMinute,
                               {{Woken, 0},
                                {Timeout},
                                {Woken, 5 * kMinute}, // "Connect Now" at +15 min
                                {Timeout},
                                {Timeout}});
    const std::vector<std::int64_t> expected = {0, 10 * kMinute, 15 * kMinute, 40 * kMinute,
                                                70 * kMinute};
    EXPECT_EQ(runs, expected);
    // After "Connect Now" the wait runs to the old anchor, not a full interval.
    EXPECT_EQ(loop.waits[3], 25 * kMinute);
}

TEST(AnchoredSchedule, ADrawOfZeroPutsTheSecondPollAFullIntervalAfterTheFirst)
{
    CScriptedLoop loop;
    const auto runs = loop.Run(0, 30 * kMinute, {{Woken, 0}, {Timeout}, {Timeout}});
    const std::vector<std::int64_t> expected = {0, 30 * kMinute, 60 * kMinute};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(loop.waits[0], 0u);
    EXPECT_EQ(loop.waits[1], 30 * kMinute);
}

TEST(AnchoredSchedule, ALongPollSkipsTheMissedTimesInsteadOfRepeatingThem)
{
    CScriptedLoop loop;
    // The poll at +10 min takes 65 minutes: +40 and +70 pass meanwhile.
    const auto runs = loop.Run(10 * kMinute, 30 * kMinute,
                               {{Woken, 0}, {Timeout}, {Timeout}, {Timeout}}, {0, 65 * kMinute});
    const std::vector<std::int64_t> expected = {0, 10 * kMinute, 100 * kMinute, 130 * kMinute};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(loop.waits[2], 25 * kMinute);
}

TEST(AnchoredSchedule, APollEndingExactlyOnAnAnchorWaitsForTheNextOne)
{
    CScriptedLoop loop;
    const auto runs =
        loop.Run(kMinute, kMinute, {{Timeout}, {Timeout}}, {kMinute, 0}); // ends on +2 min
    const std::vector<std::int64_t> expected = {kMinute, 3 * kMinute};
    EXPECT_EQ(runs, expected);
    for (const std::uint32_t wait : loop.waits)
        EXPECT_GT(wait, 0u);
}

TEST(AnchoredSchedule, AStopEndsTheLoopWithoutAnotherRun)
{
    CScriptedLoop loop;
    const auto runs = loop.Run(0, kMinute, {{Woken, 0}, {CWorkerThread::Stopped}, {Timeout}});
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(loop.waits.size(), 2u);
}

// A wall clock stepped while the loop runs (an NTP correction, a manual
// change): the next wait is never more than one interval, and the schedule
// keeps its phase. Each case: the clock's step just before a run ends, then
// the wait that follows it and where the anchor lands.
TEST(AnchoredSchedule, AClockStepNeverHoldsTheLoopLongerThanOneInterval)
{
    struct SCase
    {
        const char* what;
        std::int64_t step;        // ms, the clock's step at the run
        std::uint32_t wait;       // the wait after the run
        std::int64_t nextFromNow; // the anchor, ms after the stepped "now"
    };
    const SCase cases[] = {
        {"no step", 0, 60000, 60000},
        {"back an hour", -60 * kMinute, 60000, 60000},
        {"back 45 seconds", -45000, 45000, 45000},
        {"back 61 minutes and half a second", -61 * kMinute - 500, 500, 500},
        {"forward an hour", 60 * kMinute, 60000, 60000},
        {"forward 90 seconds", 90000, 30000, 30000},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Runs at 1000 s; the anchor is then 1060 s.
        CAnchoredSchedule schedule(CVeskTime(1000, 0), 0, 60000);
        ASSERT_EQ(schedule.NextWait(CVeskTime(1000, 0)), 60000u);
        const CVeskTime now = CVeskTime(1060, 0).AddMilliseconds(c.step);
        EXPECT_EQ(schedule.NextWait(now), c.wait);
        EXPECT_EQ(Ms(schedule.GetNextTime()) - Ms(now), c.nextFromNow);
        EXPECT_LE(schedule.NextWait(now), 60000u);
    }
}

// The loop itself across a step back of an hour between two polls: the poll
// after the step comes one interval later, not an hour and an interval.
TEST(AnchoredSchedule, ALoopSetBackAnHourPollsOnTime)
{
    bool stepped = false;
    g_nowMs = kStart;
    CVeskTime::SetClock(&FakeNow);
    std::vector<std::int64_t> runs;
    std::vector<std::uint32_t> waits;
    int left = 4;
    CAnchoredSchedule::Run(
        0, 30 * kMinute,
        [&](std::uint32_t wait)
        {
            waits.push_back(wait);
            if (left-- == 0)
                return CWorkerThread::Stopped;
            g_nowMs += wait;
            return CWorkerThread::TimedOut;
        },
        [&]
        {
            runs.push_back(g_nowMs.load() - kStart);
            if (runs.size() == 2 && !stepped)
            {
                stepped = true;
                g_nowMs -= 60 * kMinute;
            }
        });
    CVeskTime::SetClock(nullptr);
    // By the wall clock: 0, 30 min, then (after the step back) 0 and 30 min again.
    const std::vector<std::int64_t> expected = {0, 30 * kMinute, 0, 30 * kMinute};
    EXPECT_EQ(runs, expected);
    for (std::size_t i = 1; i < waits.size(); ++i)
        EXPECT_EQ(waits[i], 30 * kMinute) << i;
}
} // namespace
