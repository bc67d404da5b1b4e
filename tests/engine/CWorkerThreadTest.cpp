#include "engine/CWorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using vesk::common::CWorkerThread;

namespace
{
using Clock = std::chrono::steady_clock;

std::atomic<int> g_runs{0};
CWorkerThread* g_worker = nullptr;
std::atomic<int> g_wokenCount{0};

void CountRun()
{
    g_runs.fetch_add(1);
}

// Counts wakes until stopped.
void CountWakes()
{
    while (g_worker->Wait(10000) == CWorkerThread::Woken)
        g_wokenCount.fetch_add(1);
}

TEST(WorkerThread, WakesWhileNobodyWaitsCollapseIntoOne)
{
    CWorkerThread worker(&CountRun);
    for (int i = 0; i < 5; ++i)
        worker.Wake();
    EXPECT_EQ(worker.Wait(0), CWorkerThread::Woken);
    EXPECT_EQ(worker.Wait(30), CWorkerThread::TimedOut);
}

TEST(WorkerThread, TimesOutAfterTheGivenTime)
{
    CWorkerThread worker(&CountRun);
    const auto before = Clock::now();
    EXPECT_EQ(worker.Wait(120), CWorkerThread::TimedOut);
    EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(120));
}

TEST(WorkerThread, StopWinsOverAPendingWakeAndLastsUntilReset)
{
    CWorkerThread worker(&CountRun);
    worker.Wake();
    worker.Stop();
    EXPECT_EQ(worker.Wait(10000), CWorkerThread::Stopped);
    EXPECT_EQ(worker.Wait(10000), CWorkerThread::Stopped);
    EXPECT_TRUE(worker.IsStopRequested());
    worker.Reset();
    EXPECT_FALSE(worker.IsStopRequested());
    EXPECT_EQ(worker.Wait(20), CWorkerThread::TimedOut);
}

TEST(WorkerThread, StopEndsAWaitInProgressAtOnce)
{
    g_wokenCount = 0;
    CWorkerThread worker(&CountWakes);
    g_worker = &worker;
    worker.Start();
    worker.Wake();
    while (g_wokenCount.load() == 0)
        std::this_thread::yield();
    const auto before = Clock::now();
    worker.Stop();
    worker.Join();
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(worker.RunningCount(), 0);
    g_worker = nullptr;
}

TEST(WorkerThread, EveryStartBeginsAThreadAndJoinWaitsForAll)
{
    g_runs = 0;
    CWorkerThread worker(&CountRun);
    for (int i = 0; i < 8; ++i)
        worker.Start();
    worker.Join();
    EXPECT_EQ(g_runs.load(), 8);
    EXPECT_EQ(worker.RunningCount(), 0);
    // Started again after a join, as a second engine start does.
    worker.Start();
    worker.Join();
    EXPECT_EQ(g_runs.load(), 9);
}
} // namespace
