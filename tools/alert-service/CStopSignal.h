#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vesk::service
{

// Lets responses that deliberately take their time (trickled or stalled
// bodies) give up at once when the service stops.
class CStopSignal
{
public:
    // Waits for the duration; false when the signal was raised meanwhile.
    bool WaitFor(std::chrono::milliseconds duration);
    void Raise();
    void Reset();
    bool IsRaised() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_raised = false;
};

} // namespace vesk::service
