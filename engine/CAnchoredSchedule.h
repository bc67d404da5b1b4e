#pragma once

#include "VeskExport.h"
#include "diagnostics/CVeskTime.h"
#include "engine/CWorkerThread.h"

#include <cstdint>
#include <functional>

namespace vesk::common
{

// A schedule anchored at its start: runs fall at start + firstWait,
// start + firstWait + interval, start + firstWait + 2 * interval, ... An
// early run (a wake) does not shift the later ones, and times that passed
// while a run took long are skipped, not repeated.
class VESK_EXPORT CAnchoredSchedule
{
public:
    CAnchoredSchedule(const CVeskTime& start, std::uint32_t firstWait, std::uint32_t interval);

    // Milliseconds from now until the first anchored time later than now
    // (always more than 0, at most one interval); moves the anchor forward
    // past now, or back after the clock was set back.
    std::uint32_t NextWait(const CVeskTime& now);
    const CVeskTime& GetNextTime() const { return m_next; }

    using WaitFunction = std::function<CWorkerThread::WaitResult(std::uint32_t milliseconds)>;
    using WorkFunction = std::function<void()>;

    // The loop of an engine thread: waits firstWait, then runs work after
    // every wait that ends woken or timed out and waits until the next
    // anchored time, until a wait returns Stopped. Time is CVeskTime::Now().
    static void Run(std::uint32_t firstWait, std::uint32_t interval, const WaitFunction& wait,
                    const WorkFunction& work);

private:
    CVeskTime m_next;
    std::uint32_t m_interval;
};

} // namespace vesk::common
