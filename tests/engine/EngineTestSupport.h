#pragma once

#include "config/CConfiguration.h"
#include "diagnostics/CVeskTime.h"
#include "engine/CEngine.h"
#include "headlines/CHeadline.h"
#include "headlines/CHeadlines.h"
#include "support/CTestEnvironment.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vesk::common
{
// Reaches the engine's state for the tests that set it up directly.
class CEngineTestPeer
{
public:
    static void SetFlags(bool headlineError, bool commError, bool newMessage, bool registered)
    {
        CEngine& engine = CEngine::Instance();
        engine.m_headlineErrorState = headlineError;
        engine.m_commErrorState = commError;
        engine.m_newMessageState = newMessage;
        engine.m_registered = registered;
    }
    static void SetState(CEngine::RegisterProcessState state)
    {
        CEngine::Instance().m_enrollment.m_registerProcessState = state;
    }
    static CEngine::RegisterProcessState GetState()
    {
        return CEngine::Instance().m_enrollment.m_registerProcessState;
    }
    static void SetClient(CEngine::IClient* client) { CEngine::Instance().SetClient(client); }
    static void SetHtml(const std::string& html) { CEngine::Instance().SetHtml(html); }
    static void UpdateUserInterfaceState() { CEngine::Instance().UpdateUserInterfaceState(); }
    static void ReactToGetMessagesCode(int code)
    {
        CEngine::Instance().ReactToGetMessagesCode(code);
    }
    static void WakeHeadlineRefresh() { CEngine::Instance().m_headlineRefreshThread.Wake(); }
    static bool IsRegistered() { return CEngine::Instance().m_registered; }
    static bool IsCommError() { return CEngine::Instance().m_commErrorState; }
    static bool IsNewMessage() { return CEngine::Instance().m_newMessageState; }
    static int RunningThreads()
    {
        CEngine& engine = CEngine::Instance();
        return engine.m_serviceAgentThread.RunningCount() +
               engine.m_headlineRefreshThread.RunningCount() +
               engine.m_confirmInstallThread.RunningCount();
    }
    // Every engine thread waits for a wake or a timer with no wake pending,
    // and none started, ended or was woken while this looked: all callbacks
    // of what the test set going have been made.
    static bool IsQuiescent()
    {
        CEngine& engine = CEngine::Instance();
        const CWorkerThread* const threads[] = {&engine.m_serviceAgentThread,
                                                &engine.m_headlineRefreshThread,
                                                &engine.m_confirmInstallThread};
        const auto activity = [&]
        {
            std::uint64_t sum = 0;
            for (const CWorkerThread* thread : threads)
                sum += thread->Activity();
            return sum;
        };
        const std::uint64_t before = activity();
        for (const CWorkerThread* thread : threads)
        {
            if (!thread->IsIdle())
                return false;
        }
        return activity() == before;
    }
    static std::size_t DisplayableCount()
    {
        return CEngine::Instance().m_displayableHeadlines.size();
    }
};
} // namespace vesk::common

namespace vesk::test
{

using namespace std::chrono_literals;

inline void RegisterInstallation(const std::string& id = "ABCDEF0123456789",
                                 const std::string& checksum = "c0ffee")
{
    vesk::common::CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(id,
                                                                                         checksum);
}

inline std::string ReadLog()
{
    return CTestEnvironment::ReadFile(
        vesk::common::CConfiguration::Instance().Paths().GetLogFilename());
}

// A headline shown from `activation` seconds from now, new until `old`,
// gone at `deactivation` (offsets from now, in seconds).
inline std::unique_ptr<vesk::common::CHeadline>
MakeHeadline(const std::string& id, const std::string& text, long activation = -60, long old = 3600,
             long deactivation = 7200, bool featured = false)
{
    auto headline = std::make_unique<vesk::common::CHeadline>();
    headline->SetID(id);
    headline->SetType("info");
    headline->SetPriority("3");
    headline->SetActivationText(text);
    headline->SetActivationUrl("https://www.larkmoor.example/" + id);
    headline->SetActiveFeature(featured ? "TRUE" : "FALSE");
    headline->SetActivationNewDateTimeNow(std::to_string(activation));
    headline->SetActivationOldDateTimeNow(std::to_string(old));
    headline->SetExpirationDateTimeNow(std::to_string(deactivation));
    headline->SetDeactivationDateTimeNow(std::to_string(deactivation));
    return headline;
}

// Writes exactly these headlines to the headlines file.
template <typename... Headlines> void WriteHeadlines(Headlines... headlines)
{
    vesk::common::CHeadlines file;
    (file.Append(std::move(headlines)), ...);
    file.Save();
}

// A clock that runs with the system clock, shifted by an offset that tests
// move forward to let headlines age.
class CShiftedClock
{
public:
    CShiftedClock() { vesk::common::CVeskTime::SetClock(&Now); }
    ~CShiftedClock()
    {
        vesk::common::CVeskTime::SetClock(nullptr);
        Offset() = 0;
    }
    void Advance(std::int64_t seconds) { Offset() += seconds * 1000; }

private:
    static std::atomic<std::int64_t>& Offset()
    {
        static std::atomic<std::int64_t> offset{0};
        return offset;
    }
    static vesk::common::CVeskTime Now()
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count() +
                        Offset().load();
        return vesk::common::CVeskTime(ms / 1000, static_cast<std::uint16_t>(ms % 1000));
    }
};

// While it lives, the engine's threads measure their waits on the clock
// that CVeskTime::Now() reads (a CShiftedClock, say).
class CClockWaits
{
public:
    CClockWaits() { vesk::common::CWorkerThread::SetClockWaitsForTesting(true); }
    ~CClockWaits() { vesk::common::CWorkerThread::SetClockWaitsForTesting(false); }
    CClockWaits(const CClockWaits&) = delete;
    CClockWaits& operator=(const CClockWaits&) = delete;
};

// Polls a condition until it holds or the time is up.
template <typename Predicate>
bool Eventually(Predicate predicate, std::chrono::milliseconds timeout = 20s)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Waits until the engine's threads have done all they were set going to do
// and wait for the next wake or timer; false after the time-out.
inline bool EngineSettled(std::chrono::milliseconds timeout = 20s)
{
    return Eventually([] { return vesk::common::CEngineTestPeer::IsQuiescent(); }, timeout);
}

} // namespace vesk::test
