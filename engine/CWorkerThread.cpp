#include "engine/CWorkerThread.h"

#include "diagnostics/CVeskTime.h"

#include <chrono>
#include <utility>

namespace vesk::common
{

namespace
{
std::atomic<bool> g_clockWaits{false};
} // namespace

void CWorkerThread::SetClockWaitsForTesting(bool on)
{
    g_clockWaits.store(on);
}

CWorkerThread::CWorkerThread(ThreadProc threadProc) : m_threadProc(threadProc) {}

CWorkerThread::~CWorkerThread()
{
    Join();
}

void CWorkerThread::Start()
{
    std::lock_guard<std::mutex> guard(m_startLock);
    JoinEnded();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    m_running.fetch_add(1);
    m_activity.fetch_add(1);
    m_runs.push_back(SRun{std::thread(
                              [this, ended]
                              {
                                  m_threadProc();
                                  m_activity.fetch_add(1);
                                  m_running.fetch_sub(1);
                                  ended->store(true);
                              }),
                          ended});
}

void CWorkerThread::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        m_stopRequested.store(true);
        m_wakePending = true;
        m_activity.fetch_add(1);
    }
    m_wakeSignal.notify_all();
}

void CWorkerThread::Wake()
{
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        m_wakePending = true;
        m_activity.fetch_add(1);
    }
    m_wakeSignal.notify_one();
}

CWorkerThread::WaitResult CWorkerThread::Wait(std::uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_stateLock);
    ++m_waiting;
    const bool signalled =
        g_clockWaits.load()
            ? WaitOnClock(lock, milliseconds)
            : m_wakeSignal.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [this] { return m_wakePending || m_stopRequested.load(); });
    --m_waiting;
    m_activity.fetch_add(1);
    if (m_stopRequested.load())
        return Stopped;
    if (!signalled)
        return TimedOut;
    m_wakePending = false;
    return Woken;
}

bool CWorkerThread::WaitOnClock(std::unique_lock<std::mutex>& lock, std::uint32_t milliseconds)
{
    const CVeskTime deadline = CVeskTime::Now().AddMilliseconds(milliseconds);
    while (!m_wakePending && !m_stopRequested.load())
    {
        if (CVeskTime::Now() >= deadline)
            return false;
        m_wakeSignal.wait_for(lock, std::chrono::milliseconds(2));
    }
    return true;
}

bool CWorkerThread::IsIdle() const
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    // A wake left pending with no thread running sets nothing going.
    const int running = m_running.load();
    return m_waiting == running && (running == 0 || !m_wakePending);
}

void CWorkerThread::Join()
{
    for (;;)
    {
        std::vector<SRun> runs;
        {
            std::lock_guard<std::mutex> guard(m_startLock);
            runs.swap(m_runs);
        }
        if (runs.empty())
            return;
        for (SRun& run : runs)
        {
            if (run.thread.joinable())
                run.thread.join();
        }
    }
}

void CWorkerThread::Reset()
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    m_stopRequested.store(false);
    m_wakePending = false;
}

void CWorkerThread::JoinEnded()
{
    for (auto it = m_runs.begin(); it != m_runs.end();)
    {
        if (it->ended->load())
        {
            it->thread.join();
            it = m_runs.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace vesk::common
