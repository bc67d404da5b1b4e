#include "engine/CAnchoredSchedule.h"

#include <algorithm>

namespace vesk::common
{

CAnchoredSchedule::CAnchoredSchedule(const CVeskTime& start, std::uint32_t firstWait,
                                     std::uint32_t interval)
    : m_next(start.AddMilliseconds(firstWait)), m_interval(std::max<std::uint32_t>(interval, 1))
{
}

std::uint32_t CAnchoredSchedule::NextWait(const CVeskTime& now)
{
    if (now >= m_next)
    {
        // Skip every anchored time that has passed, in one step.
        const std::int64_t behind = now.MillisecondsSince(m_next);
        const std::int64_t steps = behind / m_interval + 1;
        m_next.AddMillisecondsInPlace(steps * m_interval);
    }
    else if (m_next.MillisecondsSince(now) > m_interval)
    {
        // The clock was set back: the anchored times move back with it in
        // whole intervals, so the next one is again at most one interval
        // away and a step back of an hour does not hold the loop an hour.
        const std::int64_t ahead = m_next.MillisecondsSince(now);
        const std::int64_t steps = (ahead - 1) / m_interval;
        m_next.AddMillisecondsInPlace(-steps * static_cast<std::int64_t>(m_interval));
    }
    const std::int64_t wait = m_next.MillisecondsSince(now);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(wait, 1, UINT32_MAX));
}

void CAnchoredSchedule::Run(std::uint32_t firstWait, std::uint32_t interval,
                            const WaitFunction& wait, const WorkFunction& work)
{
    CAnchoredSchedule schedule(CVeskTime::Now(), firstWait, interval);
    std::uint32_t next = firstWait;
    while (wait(next) != CWorkerThread::Stopped)
    {
        work();
        next = schedule.NextWait(CVeskTime::Now());
    }
}

} // namespace vesk::common
