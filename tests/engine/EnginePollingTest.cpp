// The polling thread of a registered installation against the reference
// service: its schedule in real time, collapsed "Connect Now" calls, the
// faults a service can show, and how fast the engine stops while a transfer
// hangs.
#include "CServiceFixture.h"

#include "config/CScheduler.h"
#include "protocol/CResponseLimits.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <regex>

using testing::HasSubstr;
using vesk::common::CConfiguration;
using vesk::common::CEngineTestPeer;
using vesk::common::CFileSystem;
using vesk::common::CResponseLimits;
using vesk::common::CScheduler;
using namespace vesk::test;
using Clock = std::chrono::steady_clock;

namespace
{
using Names = std::vector<std::string>;

class EnginePollingTest : public CServiceFixture
{
protected:
    void SetUp() override
    {
        CServiceFixture::SetUp();
        EnrollDirectly();
    }

    // Starts, lets the first poll and its refresh finish, and marks.
    void StartAndSettle()
    {
        Engine().StartEngine(&m_client);
        ASSERT_TRUE(Eventually([&] { return Requests("getMessages") == 1; }));
        ASSERT_TRUE(EngineSettled());
        m_mark = m_client.Count();
    }
};

// The size of the largest response file in the data folder, 0 for none.
std::uintmax_t LargestResponseFile()
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::path(CConfiguration::Instance().Paths().GetMessagesFilename()).parent_path();
    std::uintmax_t largest = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
    {
        if (entry.path().filename().string().rfind("systray-", 0) == 0)
            largest = std::max(largest, entry.file_size(error));
    }
    return largest;
}

// Polls once with the fault in place and stops the engine as soon as the
// answer is in its file (so that it is being parsed) or has been refused;
// returns how long the stop took, in milliseconds.
long long StopWhileParsing(std::uintmax_t bodyBytes)
{
    vesk::common::CEngine& engine = vesk::common::CEngine::Instance();
    engine.PollServer();
    EXPECT_TRUE(Eventually(
        [&]
        {
            return LargestResponseFile() >= bodyBytes ||
                   ReadLog().find("RetrieveMessages()>: The response passes") != std::string::npos;
        }));
    const auto start = Clock::now();
    engine.StopEngine();
    const long long took =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    std::printf("StopEngine with an answer being parsed took %lld ms\n", took);
    EXPECT_EQ(CEngineTestPeer::RunningThreads(), 0);
    return took;
}

// The initial wait the polling thread drew, from its log line.
std::int64_t LoggedInitialWaitMs()
{
    std::smatch match;
    const std::string log = ReadLog();
    if (!std::regex_search(log, match, std::regex("Polling will start in ([0-9]+) seconds")))
        return -1;
    return std::stoll(match[1]) * 1000;
}

// On the shifted clock, with the engine's waits measured on it: the test
// moves the clock on an hour at a time instead of waiting for the schedule.
TEST_F(EnginePollingTest, ALongPollIsFollowedByOneCollapsedWakeAndTheAnchoredSchedule)
{
    constexpr std::int64_t hour = 3600;
    CConfiguration::Instance().SetSchedulerForTesting(CScheduler(hour * 1000, 24 * hour * 1000));
    CShiftedClock clock;
    const CClockWaits waits;
    StartAndSettle();
    const std::int64_t wait = LoggedInitialWaitMs();
    ASSERT_GE(wait, 0);

    // The first regular poll, on the first anchor (start + wait; the log
    // gives whole seconds).
    clock.Advance(wait / 1000 + 1);
    ASSERT_TRUE(Eventually([&] { return Requests("getMessages") == 2; }, 5s));
    ASSERT_TRUE(EngineSettled());

    // The next one, an hour on, hangs; while it does, the clock passes the
    // anchor after it and "Connect Now" comes five times.
    Fault("mode=stalled-body&ms=2000&action=getMessages&times=1");
    clock.Advance(hour);
    ASSERT_TRUE(Eventually([&] { return Requests("getMessages") == 3; }, 5s));
    clock.Advance(hour + hour / 2);
    for (int i = 0; i < 5; ++i)
        Engine().PollServer();
    // The five wakes give one poll, at once: the clock stays hours from an
    // anchor. The anchor missed during the long poll is skipped.
    ASSERT_TRUE(Eventually([&] { return Requests("getMessages") == 4; }, 10s))
        << testing::PrintToString(m_client.Names()) << "\n"
        << RequestLog();
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(Requests("getMessages"), 4u);

    // The schedule goes on from its anchors: the next poll comes two hours
    // after the long one began, not an hour after it ended (which would be
    // half an hour later).
    clock.Advance(hour / 2 + 1);
    EXPECT_TRUE(Eventually([&] { return Requests("getMessages") == 5; }, 5s)) << RequestLog();
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(Requests("getMessages"), 5u);
}

TEST_F(EnginePollingTest, StopEngineReturnsPromptlyWhileATransferHangs)
{
    Push("K1", "Kept through the stop");
    StartAndSettle();
    ASSERT_THAT(Engine().GetHTML(), HasSubstr("Kept through the stop"));
    const std::string headlines =
        CTestEnvironment::ReadFile(CConfiguration::Instance().Paths().GetHeadlinesFilename());

    Fault("mode=stalled-body&ms=60000&action=getMessages");
    const std::size_t before = Requests("getMessages");
    Engine().PollServer();
    ASSERT_TRUE(Eventually([&] { return Requests("getMessages") == before + 1; }));

    const auto stopStart = Clock::now();
    Engine().StopEngine();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopStart).count();
    RecordProperty("StopEngineMilliseconds", static_cast<int>(took));
    std::printf("StopEngine with a stalled transfer in flight took %lld ms\n",
                static_cast<long long>(took));
    EXPECT_LT(took, 2000);
    EXPECT_EQ(CEngineTestPeer::RunningThreads(), 0);

    // Nothing stored was lost, and the saved set is what was shown.
    EXPECT_EQ(CTestEnvironment::ReadFile(CConfiguration::Instance().Paths().GetHeadlinesFilename()),
              headlines);
    m_service->Faults().Clear();
    const std::size_t shown = m_client.Count();
    Engine().StartEngine(&m_client);
    EXPECT_EQ(m_client.NamesFrom(shown)[0], "HeadlineChange(old)");
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Kept through the stop"));
}

// 40,000 attributes on one element took the parser seconds, and the stop
// waited for it; now the answer is refused before the parse.
TEST_F(EnginePollingTest, StopEngineReturnsPromptlyWhileAnAttributeHeavyAnswerArrives)
{
    StartAndSettle();
    Fault("mode=many-attributes&count=40000&action=getMessages");
    EXPECT_LT(StopWhileParsing(40000 * 6), 2000);
}

// A parse that is slow within the limits (raised here to let a deep answer
// through) gives way to the stop between two pieces of markup.
TEST_F(EnginePollingTest, StopEngineReturnsPromptlyWhileADeepAnswerIsParsed)
{
    StartAndSettle();
    vesk::common::SResponseLimits limits;
    limits.maxDepth = 1'000'000;
    CResponseLimits::SetForTesting(limits);
    Fault("mode=deep-nesting&depth=70000&action=getMessages");
    const long long took = StopWhileParsing(70000 * 7);
    CResponseLimits::ResetForTesting();
    EXPECT_LT(took, 2000);
}

TEST_F(EnginePollingTest, FaultyAnswersKeepTheEngineRunningAndLoseNoHeadline)
{
    struct SCase
    {
        const char* fault;
        const char* state;   // the poll's callback
        const char* logLine; // expected in the log after the poll
    };
    const SCase cases[] = {
        {"mode=maintenance", "NewMessage", "Server in maintenance mode. Waiting for next poll"},
        {"mode=status-value&value=4", "NewMessage", "Server in maintenance mode"},
        {"mode=status-value&value=2", "CommError",
         "RequestMessage.RetrieveMessages() returned 202"},
        {"mode=wrong-root", "CommError", "RequestMessage.RetrieveMessages() returned 4"},
        {"mode=malformed-xml", "CommError", "failed while polling server."},
        {"mode=truncated-body", "CommError", "failed while polling server."},
        {"mode=http-status&code=500", "CommError", "HTTP Status Message: "},
        {"mode=redirect&code=302&location=https://elsewhere.example/", "CommError",
         "failed while polling server."},
        {"mode=empty-body", "NewMessage", nullptr},
    };
    Push("F1", "Survives every fault");
    StartAndSettle();
    const std::string headlinesFile = CConfiguration::Instance().Paths().GetHeadlinesFilename();
    const std::string page = Engine().GetHTML();
    ASSERT_THAT(page, HasSubstr("Survives every fault"));

    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fault);
        // Every good poll rewrites the file (its times are taken on arrival).
        const std::string stored = CTestEnvironment::ReadFile(headlinesFile);
        Fault(std::string(c.fault) + "&action=getMessages&times=1");
        const bool refreshes = std::string(c.state) != "CommError";
        const Names names = PollAndCollect(refreshes ? 2 : 1);
        // A successful or maintenance answer also wakes the refresh, which
        // finds nothing changed.
        const Names expected = refreshes ? Names{c.state, c.state} : Names{c.state};
        EXPECT_EQ(names, expected);
        if (c.logLine != nullptr)
        {
            EXPECT_THAT(ReadLog(), HasSubstr(c.logLine));
        }
        EXPECT_EQ(Engine().GetHTML(), page);
        EXPECT_EQ(CTestEnvironment::ReadFile(headlinesFile), stored);

        // The next good poll recovers.
        EXPECT_EQ(PollAndCollect(2), (Names{"NewMessage", "NewMessage"}));
    }
}

TEST_F(EnginePollingTest, AServerThatIsDownIsACommunicationErrorUntilItIsBack)
{
    Push("D1", "Waiting out the outage");
    StartAndSettle();
    const int port = m_service->Port();
    m_service->Stop();
    Engine().PollServer();
    ASSERT_TRUE(m_client.WaitForCount(m_mark + 1));
    EXPECT_EQ(m_client.NamesFrom(m_mark), (Names{"CommError"}));
    m_mark = m_client.Count();
    EXPECT_TRUE(CEngineTestPeer::IsCommError());
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Waiting out the outage"));

    m_service->Start(port);
    EXPECT_EQ(PollAndCollect(2), (Names{"NewMessage", "NewMessage"}));
}

int FailHeadlinesWrite(CFileSystem::Operation operation, const char* path)
{
    const bool headlines = std::string(path).find("/Headlines.dat") != std::string::npos;
    const bool writing = operation != CFileSystem::Operation::Open ||
                         std::string(path).find(".tmp") != std::string::npos;
    return headlines && writing ? EACCES : 0;
}

TEST_F(EnginePollingTest, AnUnwritableDataFolderFailsThePollAndKeepsTheStoredHeadlines)
{
    Push("U1", "Stored before the disk filled");
    StartAndSettle();
    const std::string headlinesFile = CConfiguration::Instance().Paths().GetHeadlinesFilename();
    const std::string stored = CTestEnvironment::ReadFile(headlinesFile);

    Push("U2", "Cannot be stored");
    CFileSystem::SetFaultHook(&FailHeadlinesWrite);
    EXPECT_EQ(PollAndCollect(1), (Names{"CommError"}));
    EXPECT_EQ(CTestEnvironment::ReadFile(headlinesFile), stored);
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Stored before the disk filled"));

    CFileSystem::SetFaultHook(nullptr);
    EXPECT_EQ(PollAndCollect(3), (Names{"NewMessage", "NewMessage", "HeadlineChange(new)"}));
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Cannot be stored"));
}
} // namespace
