// Which polls wait for the network, and when the network's return or a wake
// asks for one.
#include "engine/CPollGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vesk::common::CPollGate;
using vesk::common::CVeskTime;
using Trigger = CPollGate::Trigger;

namespace
{
// A script of events for one gate and what each answered: 1 for a poll that
// runs (or a return that asks for one), 0 otherwise.
struct SStep
{
    char event;   // 'S' scheduled, 'R' requested, 'F' forced, '+' network back, '-' gone,
                  // 'f' the last poll failed, 'o' it succeeded
    int expected; // -1: no answer to check
};

std::string Play(const std::vector<SStep>& steps)
{
    CPollGate gate;
    std::string answers;
    for (const SStep& step : steps)
    {
        int answer = -1;
        switch (step.event)
        {
        case 'S':
            answer = gate.Admit(Trigger::Scheduled);
            break;
        case 'R':
            answer = gate.Admit(Trigger::Requested);
            break;
        case 'F':
            answer = gate.Admit(Trigger::Forced);
            break;
        case '+':
            answer = gate.SetNetworkAvailable(true);
            break;
        case '-':
            answer = gate.SetNetworkAvailable(false);
            break;
        case 'f':
            gate.RecordFailure();
            break;
        case 'o':
            gate.RecordSuccess(CVeskTime(1000));
            break;
        }
        answers += step.expected < 0 ? '.' : (answer == step.expected ? '=' : 'X');
    }
    return answers;
}

TEST(PollGate, HoldsPollsWhileOfflineAndAsksForOneWhenTheNetworkIsBack)
{
    struct SCase
    {
        const char* what;
        std::vector<SStep> steps;
    };
    const SCase cases[] = {
        {"no network state: every poll runs", {{'R', 1}, {'S', 1}, {'S', 1}}},
        {"offline at the due time, then back", {{'-', 0}, {'S', 0}, {'+', 1}, {'R', 1}}},
        {"offline at the start, then back", {{'-', 0}, {'R', 0}, {'+', 1}, {'R', 1}}},
        {"a held poll runs at the next anchored time at the latest",
         {{'-', 0}, {'S', 0}, {'S', 1}, {'S', 0}, {'S', 1}}},
        {"Connect Now runs offline too and clears the hold",
         {{'-', 0}, {'S', 0}, {'F', 1}, {'o', -1}, {'+', 0}}},
        {"back after a success with nothing held: no poll", {{'o', -1}, {'-', 0}, {'+', 0}}},
        {"back after a failure: a poll",
         {{'f', -1}, {'-', 0}, {'+', 1}, {'R', 1}, {'o', -1}, {'-', 0}, {'+', 0}}},
        {"a second report of a network asks nothing", {{'-', 0}, {'S', 0}, {'+', 1}, {'+', 0}}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Play(c.steps).find('X'), std::string::npos) << c.what << ": " << Play(c.steps);
}

TEST(PollGate, AWakeWantsAPollOnlyWhenTheLastSuccessIsOlderThanTheInterval)
{
    CPollGate gate;
    EXPECT_TRUE(gate.IsStale(CVeskTime(5000), 1800000)) << "no success yet";
    gate.RecordSuccess(CVeskTime(5000));
    EXPECT_FALSE(gate.IsStale(CVeskTime(5000 + 1800), 1800000));
    EXPECT_TRUE(gate.IsStale(CVeskTime(5000 + 1801), 1800000));
    EXPECT_TRUE(gate.IsStale(CVeskTime(5000 + 8 * 3600), 1800000)) << "a night asleep";
    EXPECT_TRUE(gate.IsStale(CVeskTime(5000 - 3600), 1800000)) << "the clock set back";
    gate.RecordFailure();
    EXPECT_TRUE(gate.IsStale(CVeskTime(5000 + 8 * 3600), 1800000));

    // Offline, the wanted poll is held until the network is back.
    gate.SetNetworkAvailable(false);
    EXPECT_FALSE(gate.RequestOrHold());
    EXPECT_TRUE(gate.IsHeld());
    EXPECT_TRUE(gate.SetNetworkAvailable(true));
    EXPECT_TRUE(gate.RequestOrHold());
}
} // namespace
