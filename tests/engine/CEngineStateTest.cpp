// The engine's callbacks and pages with the service unreachable (the test
// program folder names a loopback port nobody listens on).
#include "CRecordingClient.h"
#include "EngineTestSupport.h"

#include "diagnostics/CFileSystem.h"
#include "engine/CRegisterHTMLMessageProvider.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using vesk::common::CEngine;
using vesk::common::CEngineTestPeer;
using vesk::common::CFileSystem;
using vesk::common::CRegisterHTMLMessageProvider;
using namespace vesk::test;

namespace
{
using Names = std::vector<std::string>;

class EngineStateTest : public testing::Test
{
protected:
    void TearDown() override
    {
        CEngine::Instance().StopEngine();
        CFileSystem::SetFaultHook(nullptr);
    }

    CEngine& m_engine = CEngine::Instance();
    CRecordingClient m_client;
};

std::string Page(CEngine::RegisterProcessState state)
{
    return CRegisterHTMLMessageProvider::GetRegisterMessage(state);
}

TEST_F(EngineStateTest, AnUnregisteredStartShowsTheWaitingPageThenTheRetryPage)
{
    m_engine.StartEngine(&m_client);
    // The first callback comes from StartEngine itself, page already set.
    const auto first = m_client.Events();
    ASSERT_GE(first.size(), 1u);
    EXPECT_EQ(first[0].name, "RequestRegisterForm");
    EXPECT_EQ(first[0].thread, std::this_thread::get_id());
    EXPECT_EQ(first[0].page, Page(CEngine::RequestingRegisterForm));

    ASSERT_TRUE(m_client.WaitFor("RequestRegisterFormCommError"));
    const auto events = m_client.Events();
    EXPECT_EQ(m_client.Names(), (Names{"RequestRegisterForm", "RequestRegisterForm",
                                       "RequestRegisterFormCommError"}));
    EXPECT_NE(events[1].thread, std::this_thread::get_id());
    EXPECT_EQ(events[1].page, Page(CEngine::RequestingRegisterForm));
    EXPECT_EQ(events[2].page, Page(CEngine::RequestRegisterFormCommError));
    EXPECT_EQ(m_engine.GetHTML(), Page(CEngine::RequestRegisterFormCommError));
    EXPECT_TRUE(CEngineTestPeer::IsCommError());
    EXPECT_NE(ReadLog().find("Error <vesk::common::CEngine::RequestRegisterForm()>: "
                             "CEngine::RequestRegisterForm() failed while requesting register "
                             "form.\n"),
              std::string::npos);

    // Retry ("Connect Now") runs the failed step again at once.
    m_engine.PollServer();
    ASSERT_TRUE(m_client.WaitFor("RequestRegisterFormCommError", 2));
    EXPECT_EQ(m_client.NamesFrom(3),
              (Names{"RequestRegisterForm", "RequestRegisterFormCommError"}));
}

TEST_F(EngineStateTest, ARegisteredStartAnnouncesItsHeadlinesFirstThenItsState)
{
    RegisterInstallation();
    WriteHeadlines();
    m_engine.StartEngine(&m_client);
    const auto first = m_client.Events();
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0].name, "HeadlineChange(old)");
    EXPECT_EQ(first[1].name, "Normal");
    EXPECT_EQ(first[0].thread, std::this_thread::get_id());
    EXPECT_EQ(first[1].thread, std::this_thread::get_id());
    EXPECT_NE(first[0].page.find("No messages to display - stay tuned for new messages"),
              std::string::npos);

    // The first poll runs at once and fails: the communication-error state.
    ASSERT_TRUE(m_client.WaitFor("CommError"));
    EXPECT_EQ(m_client.Names(), (Names{"HeadlineChange(old)", "Normal", "CommError"}));
    EXPECT_NE(ReadLog().find("Error <vesk::common::CEngine::ServiceAgentThreadProc()>: "
                             "CEngine::ServiceAgentThreadProc() failed while polling server.\n"),
              std::string::npos);
}

TEST_F(EngineStateTest, OnlyARealInstallationIDCountsAsRegistered)
{
    const struct
    {
        const char* id;
        const char* firstCallback;
    } cases[] = {
        {"", "RequestRegisterForm"},
        {"0000000000000000", "RequestRegisterForm"},
        {"QX7Z0000AB12CD34", "HeadlineChange(old)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        RegisterInstallation(c.id, "c0ffee");
        const std::size_t before = m_client.Count();
        m_engine.StartEngine(&m_client);
        ASSERT_GT(m_client.Count(), before);
        EXPECT_EQ(m_client.Events()[before].name, c.firstCallback);
        m_engine.StopEngine();
    }
}

TEST_F(EngineStateTest, ExactlyOneStateCallbackByPrecedence)
{
    struct SCase
    {
        bool headlineError, commError, newMessage;
        const char* expected;
    };
    const SCase cases[] = {
        {true, true, true, "HeadlineError"},  {true, false, false, "HeadlineError"},
        {true, true, false, "HeadlineError"}, {true, false, true, "HeadlineError"},
        {false, true, true, "CommError"},     {false, true, false, "CommError"},
        {false, false, true, "NewMessage"},   {false, false, false, "Normal"},
    };
    CEngineTestPeer::SetClient(&m_client);
    for (const SCase& c : cases)
    {
        const std::size_t before = m_client.Count();
        CEngineTestPeer::SetFlags(c.headlineError, c.commError, c.newMessage, true);
        CEngineTestPeer::UpdateUserInterfaceState();
        EXPECT_EQ(m_client.NamesFrom(before), (Names{c.expected}))
            << c.headlineError << c.commError << c.newMessage;
    }
    CEngineTestPeer::SetClient(nullptr);
    CEngineTestPeer::UpdateUserInterfaceState();
    EXPECT_EQ(m_client.Count(), std::size(cases));
}

TEST_F(EngineStateTest, EachRegistrationStepFiresItsCallbackAfterSettingItsPage)
{
    struct SCase
    {
        CEngine::RegisterProcessState state;
        const char* expected;
        bool ownPage; // false: the page stays what the step before set
    };
    const SCase cases[] = {
        {CEngine::RequestingRegisterForm, "RequestRegisterForm", true},
        {CEngine::RegisterFormReady, "RegisterFormReady", false},
        {CEngine::RegisterFormSent, "RegisterFormSent", true},
        {CEngine::RegisterFailed, "RegisterFail", false},
        {CEngine::RequestRegisterFormCommError, "RequestRegisterFormCommError", true},
        {CEngine::ConfirmInstallCommError, "ConfirmInstallCommError", true},
        {static_cast<CEngine::RegisterProcessState>(0), "NotRegistered", false},
        {CEngine::RegisterSucceeded, "RegisterSucceed", true},
    };
    CEngineTestPeer::SetClient(&m_client);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        const std::string server = "<html>server page for " + std::string(c.expected) + "</html>";
        CEngineTestPeer::SetHtml(server);
        CEngineTestPeer::SetFlags(true, true, true, false);
        CEngineTestPeer::SetState(c.state);
        const std::size_t before = m_client.Count();
        CEngineTestPeer::UpdateUserInterfaceState();
        const auto events = m_client.Events();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back().name, c.expected);
        EXPECT_EQ(events.back().page, c.ownPage ? Page(c.state) : server);
    }
    // Success is the step that turns the installation into a registered one.
    EXPECT_TRUE(CEngineTestPeer::IsRegistered());
    CEngineTestPeer::SetClient(nullptr);
}

TEST_F(EngineStateTest, ClearNewMessageStateActsOnlyForARegisteredInstallation)
{
    CEngineTestPeer::SetClient(&m_client);
    CEngineTestPeer::SetFlags(false, false, true, false);
    m_engine.ClearNewMessageState();
    EXPECT_EQ(m_client.Count(), 0u);
    EXPECT_TRUE(CEngineTestPeer::IsNewMessage());

    CEngineTestPeer::SetFlags(false, false, true, true);
    m_engine.ClearNewMessageState();
    CEngineTestPeer::SetFlags(false, true, true, true);
    m_engine.ClearNewMessageState();
    EXPECT_EQ(m_client.Names(), (Names{"Normal", "CommError"}));
    EXPECT_FALSE(CEngineTestPeer::IsNewMessage());
    CEngineTestPeer::SetClient(nullptr);
}

TEST_F(EngineStateTest, StartAndStopAreIdempotentAndTheEngineStartsAgain)
{
    m_engine.StopEngine(); // before any start: nothing happens
    EXPECT_EQ(m_engine.GetHTML(), "");

    m_engine.StartEngine(&m_client);
    m_engine.StartEngine(&m_client); // a second start does nothing
    ASSERT_TRUE(m_client.WaitFor("RequestRegisterFormCommError"));
    EXPECT_EQ(CEngineTestPeer::RunningThreads(), 2);
    m_engine.StopEngine();
    m_engine.StopEngine();
    EXPECT_EQ(CEngineTestPeer::RunningThreads(), 0);
    const std::size_t afterStop = m_client.Count();
    EXPECT_EQ(afterStop, 3u);

    m_engine.StartEngine(&m_client);
    ASSERT_TRUE(m_client.WaitFor("RequestRegisterFormCommError", 2));
    EXPECT_EQ(m_client.NamesFrom(afterStop), (Names{"RequestRegisterForm", "RequestRegisterForm",
                                                    "RequestRegisterFormCommError"}));
    m_engine.StopEngine();
    EXPECT_EQ(CEngineTestPeer::RunningThreads(), 0);

    m_engine.StartEngine(nullptr); // refused, logged
    EXPECT_EQ(CEngineTestPeer::RunningThreads(), 0);
}

TEST_F(EngineStateTest, AnUpdateReadyAnswerClearsTheErrorAndTellsTheClient)
{
    CEngineTestPeer::SetClient(&m_client);
    CEngineTestPeer::SetFlags(false, true, false, true);
    CEngineTestPeer::ReactToGetMessagesCode(-1);
    EXPECT_EQ(m_client.Names(), (Names{"Normal", "UpdateReady"}));
    EXPECT_FALSE(CEngineTestPeer::IsCommError());
    EXPECT_NE(ReadLog().find("Note <vesk::common::CEngine::ServiceAgentThreadProc()>: New Vesk! "
                             "update ready to install\n"),
              std::string::npos);
    CEngineTestPeer::SetClient(nullptr);
}

int FailDisplayableSave(CFileSystem::Operation operation, const char* path)
{
    const bool displayable = std::string(path).find("HeadlinesLast.dat") != std::string::npos;
    return displayable && operation != CFileSystem::Operation::Remove ? EACCES : 0;
}

TEST_F(EngineStateTest, AFailedSaveAtStopIsLoggedAndStopStillReturns)
{
    RegisterInstallation();
    WriteHeadlines(MakeHeadline("H1", "Kept"));
    m_engine.StartEngine(&m_client);
    ASSERT_TRUE(m_client.WaitFor("CommError"));
    CFileSystem::SetFaultHook(&FailDisplayableSave);
    m_engine.StopEngine();
    CFileSystem::SetFaultHook(nullptr);
    EXPECT_NE(ReadLog().find("Error <vesk::common::CEngine::StopEngine()>: Could not save "
                             "displayable headlines on exit.\n"),
              std::string::npos);
    EXPECT_EQ(CEngineTestPeer::RunningThreads(), 0);
}
} // namespace
