#pragma once

#include <chrono>
#include <deque>

namespace vesk::client
{

// How often something that died may be started again at once: a few times
// within a while, so that a page or a helper that keeps dying cannot keep
// the program busy starting it.
class CRestartBudget
{
public:
    using Clock = std::chrono::steady_clock;

    CRestartBudget(int restarts, Clock::duration within) : m_restarts(restarts), m_within(within) {}

    // True, and counted, when a restart now stays within the budget.
    bool Take(Clock::time_point now = Clock::now());

private:
    int m_restarts;
    Clock::duration m_within;
    std::deque<Clock::time_point> m_taken;
};

} // namespace vesk::client
