#pragma once

#include "VeskExport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vesk::common
{

// One engine thread: a fixed procedure, a wake signal that counts at most
// one pending wake, and a stop flag. Wakes that arrive while nobody waits
// collapse into one.
class VESK_EXPORT CWorkerThread
{
public:
    using ThreadProc = void (*)();

    enum WaitResult
    {
        Stopped = 0,
        Woken = 1,
        TimedOut = 2,
    };

    explicit CWorkerThread(ThreadProc threadProc);
    // Joins every thread this object began; the owner stops them first.
    ~CWorkerThread();

    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Begins another thread running the procedure. Threads of earlier calls
    // that have ended are joined here, so finished threads do not pile up.
    void Start();
    // Sets the stop flag and signals the wake; every later Wait returns
    // Stopped until Reset().
    void Stop();
    // Signals the wake; a wake that is already pending is not counted twice.
    void Wake();
    // Waits for a wake or the stop flag for at most milliseconds. Stopped
    // whenever the stop flag is set; Woken consumes the pending wake.
    WaitResult Wait(std::uint32_t milliseconds);

    // Joins every thread begun by Start(). Call after Stop().
    void Join();
    // Clears the stop flag and any pending wake, so that the object can be
    // started again. Call after Join().
    void Reset();

    // Test seam: while on, every wait's time-out is measured on
    // CVeskTime::Now() (the injected clock a test moves), looked at every
    // two milliseconds, instead of on the steady clock. Off unless a test
    // turns it on.
    static void SetClockWaitsForTesting(bool on);

    bool IsStopRequested() const { return m_stopRequested.load(); }
    // Threads begun and not yet ended.
    int RunningCount() const { return m_running.load(); }
    // True when every thread begun and not ended is blocked in Wait with no
    // wake pending: nothing runs until a wake, the stop or a time-out.
    bool IsIdle() const;
    // Counts starts, ends, wakes and returns from Wait. Several objects read
    // idle between two equal sums of their counts were idle together.
    std::uint64_t Activity() const { return m_activity.load(); }

private:
    struct SRun
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    void JoinEnded();
    // Waits as Wait does, its time-out measured on CVeskTime::Now().
    bool WaitOnClock(std::unique_lock<std::mutex>& lock, std::uint32_t milliseconds);

    mutable std::mutex m_stateLock;
    std::condition_variable m_wakeSignal;
    bool m_wakePending = false;
    // Threads inside Wait, guarded by m_stateLock.
    int m_waiting = 0;
    std::atomic<std::uint64_t> m_activity{0};
    const ThreadProc m_threadProc;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_running{0};

    std::mutex m_startLock;
    std::vector<SRun> m_runs;
};

} // namespace vesk::common
