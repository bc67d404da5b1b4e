// Every step of enrollment against the reference service: what the client
// is shown (callbacks and pages) for each answer of the form request and of
// the install confirmation.
#include "CServiceFixture.h"

#include "engine/CRegisterHTMLMessageProvider.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using vesk::common::CConfiguration;
using vesk::common::CEngine;
using vesk::common::CEngineTestPeer;
using vesk::common::CRegisterHTMLMessageProvider;
using namespace vesk::test;

namespace
{
using Names = std::vector<std::string>;

const char* const kConfirmPath = "/vesk/confirm";

std::string Page(CEngine::RegisterProcessState state)
{
    return CRegisterHTMLMessageProvider::GetRegisterMessage(state);
}

class EngineEnrollmentTest : public CServiceFixture
{
protected:
    // Starts unregistered and waits for the form request to be answered
    // with the callback `outcome`.
    void StartAndWaitFor(const std::string& outcome)
    {
        Engine().StartEngine(&m_client);
        ASSERT_TRUE(m_client.WaitFor(outcome)) << testing::PrintToString(m_client.Names());
    }

    // Submits the form and waits for the confirmation run to end with one
    // of the given callbacks (counted from now).
    void SubmitAndWait(const std::string& body, std::size_t callbacks)
    {
        m_mark = m_client.Count();
        Engine().ConfirmInstallation(kConfirmPath, body, "");
        ASSERT_TRUE(m_client.WaitForCount(m_mark + callbacks))
            << testing::PrintToString(m_client.Names());
        // Nothing further follows from this run.
        ASSERT_TRUE(EngineSettled());
    }

    std::vector<CRecordingClient::SEvent> SinceMark() const
    {
        const auto all = m_client.Events();
        return {all.begin() + static_cast<long>(m_mark), all.end()};
    }
};

TEST_F(EngineEnrollmentTest, TheFormArrivesAndIsShownAsTheServerSentIt)
{
    StartAndWaitFor("RegisterFormReady");
    EXPECT_EQ(m_client.Names(),
              (Names{"RequestRegisterForm", "RequestRegisterForm", "RegisterFormReady"}));
    const std::string form = m_client.Events().back().page;
    EXPECT_THAT(form, HasSubstr("<form name=\"signup\""));
    EXPECT_THAT(form, HasSubstr(m_service->BaseUrl() + kConfirmPath));
    EXPECT_FALSE(CEngineTestPeer::IsCommError());
    // Fetched with GET over HTTPS, the form keys in the query.
    EXPECT_THAT(RequestLog(), HasSubstr("GET\t/vesk/service\taction=installForm&os="));
}

TEST_F(EngineEnrollmentTest, FormRequestAnswersOtherThanSuccessShowTheServersPage)
{
    struct SCase
    {
        const char* fault;
        int code;
        bool maintenance;
    };
    const SCase cases[] = {
        {"mode=maintenance&action=installForm", 601, true},
        {"mode=status-value&value=3&action=installForm", 603, false},
    };
    std::size_t round = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fault);
        m_service->Faults().Clear();
        Fault(c.fault);
        const std::size_t before = m_client.Count();
        const std::size_t logged = ReadLog().size();
        if (before == 0)
            Engine().StartEngine(&m_client);
        else
            Engine().PollServer();
        ASSERT_TRUE(m_client.WaitFor("RegisterFail", ++round));
        const Names expected =
            before == 0 ? Names{"RequestRegisterForm", "RequestRegisterForm", "RegisterFail"}
                        : Names{"RequestRegisterForm", "RegisterFail"};
        EXPECT_EQ(m_client.NamesFrom(before), expected);
        const std::string page = m_client.Events().back().page;
        EXPECT_THAT(page, HasSubstr("<html"));
        EXPECT_NE(page, Page(CEngine::RegisterFailed));
        EXPECT_FALSE(CEngineTestPeer::IsCommError());
        const std::string log = ReadLog().substr(logged);
        EXPECT_THAT(log, HasSubstr("Error <vesk::common::CEngine::RequestRegisterForm()>: "
                                   "RequestMessage.RetrieveMessages() returned " +
                                   std::to_string(c.code) + "\n"));
        EXPECT_EQ(log.find("Note <vesk::common::CEngine::RequestRegisterForm()>: Server in "
                           "maintenance mode. Waiting for next poll\n") != std::string::npos,
                  c.maintenance);
    }
    // A later poll asks for the form again and gets it.
    m_service->Faults().Clear();
    Engine().PollServer();
    EXPECT_TRUE(m_client.WaitFor("RegisterFormReady"));
}

TEST_F(EngineEnrollmentTest, FormRequestFailuresShowTheRetryPage)
{
    for (const char* fault :
         {"mode=http-status&code=503&action=installForm", "mode=malformed-xml&action=installForm",
          "mode=truncated-body&action=installForm"})
    {
        SCOPED_TRACE(fault);
        m_service->Faults().Clear();
        Fault(fault);
        const std::size_t before = m_client.Count();
        if (before == 0)
            Engine().StartEngine(&m_client);
        else
            Engine().PollServer(); // the Retry button
        ASSERT_TRUE(m_client.WaitUntil(
            [&](const Names& names) {
                return names.size() > before + 1 && names.back() == "RequestRegisterFormCommError";
            }));
        EXPECT_EQ(m_client.Events().back().page, Page(CEngine::RequestRegisterFormCommError));
        EXPECT_TRUE(CEngineTestPeer::IsCommError());
    }
}

TEST_F(EngineEnrollmentTest, AnAcceptedFormRegistersOpensTheWelcomePageAndShowsHeadlines)
{
    Push("W1", "Welcome aboard");
    StartAndWaitFor("RegisterFormReady");
    m_mark = m_client.Count();
    Engine().ConfirmInstallation(kConfirmPath, ValidFormBody(), "");
    ASSERT_TRUE(m_client.WaitFor("HeadlineChange(new)"));
    ASSERT_TRUE(EngineSettled());

    const auto events = SinceMark();
    Names names;
    for (const auto& event : events)
        names.push_back(event.name);
    // The confirmation run ends with the registered state; the refresh it
    // wakes (on its own thread, so the two may interleave) brings the
    // headlines that came with the answer.
    ASSERT_EQ(names.size(), 5u) << testing::PrintToString(names);
    EXPECT_EQ(Names(names.begin(), names.begin() + 2),
              (Names{"RegisterFormSent", "RegisterSucceed"}));
    EXPECT_THAT(
        (Names(names.begin() + 2, names.end())),
        testing::AnyOf(testing::ElementsAre("Normal", "NewMessage", "HeadlineChange(new)"),
                       testing::ElementsAre("NewMessage", "NewMessage", "HeadlineChange(new)"),
                       testing::ElementsAre("NewMessage", "HeadlineChange(new)", "NewMessage")));
    EXPECT_EQ(events[0].page, Page(CEngine::RegisterFormSent));
    EXPECT_EQ(events[1].page, Page(CEngine::RegisterSucceeded));
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Welcome aboard"));

    const CConfiguration& configuration = CConfiguration::Instance();
    const std::string id = configuration.Registration().GetInstallationID();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(m_service->Registrations().Find(id).has_value());
    EXPECT_TRUE(CEngineTestPeer::IsRegistered());
    EXPECT_TRUE(Eventually([&] { return !OpenedUrls().empty(); }));
    EXPECT_THAT(OpenedUrls(),
                testing::MatchesRegex(".*/vesk/register\\?action=welcome&disc=[^&\n]+\n"));
    // The confirmation went out as a form post to the form's path.
    EXPECT_THAT(RequestLog(), HasSubstr("POST\t/vesk/confirm\t\tfirstName=Ada&lastName=Lovelace"));

    // Later polls fetch headlines with the new identity.
    Engine().PollServer();
    EXPECT_TRUE(Eventually([&] { return Requests("getMessages") >= 1; }));
}

TEST_F(EngineEnrollmentTest, ARejectedFormComesBackToBeCorrected)
{
    StartAndWaitFor("RegisterFormReady");
    SubmitAndWait("firstName=Ada&lastName=&email=not-an-address&homeAirport=BOS&consent=on", 2);
    EXPECT_EQ(m_client.NamesFrom(m_mark), (Names{"RegisterFormSent", "RegisterFormReady"}));
    const std::string form = Engine().GetHTML();
    EXPECT_THAT(form, HasSubstr("<form name=\"signup\""));
    EXPECT_THAT(form, HasSubstr("not-an-address")); // keeps what was written
    EXPECT_FALSE(CEngineTestPeer::IsRegistered());
    EXPECT_THAT(ReadLog(), HasSubstr("Error <vesk::common::CEngine::ConfirmInstallThreadProc()>: "
                                     "RequestMessage.RetrieveMessages() returned 502\n"));
    // Corrected and sent again: accepted.
    SubmitAndWait(ValidFormBody(), 3);
    EXPECT_EQ(m_client.NamesFrom(m_mark)[1], "RegisterSucceed");
}

TEST_F(EngineEnrollmentTest, ConfirmationAnswersOtherThanSuccessFail)
{
    struct SCase
    {
        const char* fault;
        int code;
        bool emptyPage;
    };
    const SCase cases[] = {
        {"mode=maintenance&action=installConfirm&times=1", 501, false},
        // A refusal without a form to correct.
        {"mode=status-value&value=2&action=installConfirm&times=1", 502, true},
        {"mode=status-value&value=7&action=installConfirm&times=1", 507, false},
        // An empty answer reads as success without an identity.
        {"mode=empty-body&action=installConfirm&times=1", 0, true},
    };
    StartAndWaitFor("RegisterFormReady");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fault);
        Fault(c.fault);
        SubmitAndWait(ValidFormBody(), 2);
        EXPECT_EQ(m_client.NamesFrom(m_mark), (Names{"RegisterFormSent", "RegisterFail"}));
        const std::string page = m_client.Events().back().page;
        if (c.emptyPage)
            EXPECT_EQ(page, "");
        else
            EXPECT_THAT(page, HasSubstr("<html"));
        EXPECT_FALSE(CEngineTestPeer::IsCommError());
        EXPECT_THAT(ReadLog(), HasSubstr("RequestMessage.RetrieveMessages() returned " +
                                         std::to_string(c.code) +
                                         (c.code == 0 ? " without an installation ID\n" : "\n")));
    }
    EXPECT_THAT(ReadLog(), HasSubstr("Note <vesk::common::CEngine::ConfirmInstallThreadProc()>: "
                                     "Server in maintenance mode. Waiting for next poll\n"));
    EXPECT_FALSE(CEngineTestPeer::IsRegistered());
}

TEST_F(EngineEnrollmentTest, AFailedConfirmationIsSentAgainByTheNextPoll)
{
    StartAndWaitFor("RegisterFormReady");
    Fault("mode=http-status&code=500&action=installConfirm&times=1");
    SubmitAndWait(ValidFormBody(), 2);
    EXPECT_EQ(m_client.NamesFrom(m_mark), (Names{"RegisterFormSent", "ConfirmInstallCommError"}));
    EXPECT_EQ(Engine().GetHTML(), Page(CEngine::ConfirmInstallCommError));
    EXPECT_TRUE(CEngineTestPeer::IsCommError());
    EXPECT_THAT(ReadLog(), HasSubstr("Error <vesk::common::CEngine::ConfirmInstallThreadProc()>: "
                                     "CEngine::ConfirmInstallation() failed while confirming "
                                     "installation.\n"));

    // Retry: the poll finds the stored form data and sends the same form.
    m_mark = m_client.Count();
    Engine().PollServer();
    ASSERT_TRUE(m_client.WaitFor("RegisterSucceed"));
    EXPECT_EQ(m_client.NamesFrom(m_mark)[0], "RegisterFormSent");
    EXPECT_EQ(Requests("installForm"), 1u);
    EXPECT_TRUE(Eventually([&] { return CEngineTestPeer::IsRegistered(); }));
}

TEST_F(EngineEnrollmentTest, AnEmptySubmissionSendsTheStoredFormAgain)
{
    StartAndWaitFor("RegisterFormReady");
    Fault("mode=truncated-body&action=installConfirm&times=1");
    SubmitAndWait(ValidFormBody(), 2);
    ASSERT_EQ(m_client.Names().back(), "ConfirmInstallCommError");
    SubmitAndWait("", 3);
    EXPECT_EQ(m_client.NamesFrom(m_mark)[1], "RegisterSucceed");
    std::istringstream lines(RequestLog());
    std::size_t sent = 0;
    for (std::string line; std::getline(lines, line);)
        sent += line.find("POST\t/vesk/confirm\t\t" + ValidFormBody()) == 0 ? 1 : 0;
    EXPECT_EQ(sent, 2u);
}

TEST_F(EngineEnrollmentTest, WithoutASessionTheInstallationRegistersButNoWelcomePageOpens)
{
    StartAndWaitFor("RegisterFormReady");
    Fault("mode=http-status&code=500&action=createSession&times=1");
    SubmitAndWait(ValidFormBody(), 3);
    EXPECT_EQ(m_client.NamesFrom(m_mark)[1], "RegisterSucceed");
    EXPECT_TRUE(CEngineTestPeer::IsRegistered());
    EXPECT_EQ(Requests("createSession"), 1u);
    // An address opened now reaches the opener after any the run opened.
    const std::string later = "https://www.larkmoor.example/later";
    ASSERT_TRUE(vesk::common::CBrowserLauncher::Open(later));
    ASSERT_TRUE(Eventually([&] { return OpenedUrls().find(later) != std::string::npos; }));
    EXPECT_EQ(OpenedUrls(), later + "\n");
    EXPECT_THAT(ReadLog(), HasSubstr("CEngine::RequestSessionID() failed while requesting "
                                     "session id.\n"));
}

TEST_F(EngineEnrollmentTest, ASubmissionDuringARunningConfirmationRunsOnceAfterIt)
{
    StartAndWaitFor("RegisterFormReady");
    // The first (rejected) answer trickles in slowly; meanwhile the corrected
    // form is submitted.
    Fault("mode=slow-body&chunk=256&interval-ms=40&action=installConfirm&times=1");
    m_mark = m_client.Count();
    Engine().ConfirmInstallation(kConfirmPath, "firstName=&email=x", "");
    ASSERT_TRUE(Eventually([&] { return Confirmations() == 1; }));
    Engine().ConfirmInstallation(kConfirmPath, ValidFormBody(), "");
    Engine().ConfirmInstallation(kConfirmPath, ValidFormBody(), "");
    ASSERT_TRUE(m_client.WaitFor("RegisterSucceed"));
    ASSERT_TRUE(EngineSettled());

    // One after the other: rejected, then the stored corrected form accepted.
    const Names names = m_client.NamesFrom(m_mark);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(
        Names(names.begin(), names.begin() + 4),
        (Names{"RegisterFormSent", "RegisterFormReady", "RegisterFormSent", "RegisterSucceed"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "RegisterFormSent"), 2);
    EXPECT_EQ(Confirmations(), 2u);
    EXPECT_THAT(ReadLog(), HasSubstr("Note <vesk::common::CEngine::ConfirmInstallThreadProc()>: "
                                     "Install confirmation already running; it runs once more "
                                     "when done.\n"));
}

TEST_F(EngineEnrollmentTest, StopEngineReturnsPromptlyWhileAConfirmationHangs)
{
    StartAndWaitFor("RegisterFormReady");
    Fault("mode=stalled-body&ms=60000&action=installConfirm");
    Engine().ConfirmInstallation("/vesk/confirm", ValidFormBody(), "");
    ASSERT_TRUE(m_client.WaitFor("RegisterFormSent"));
    ASSERT_TRUE(Eventually([&] { return Confirmations() == 1; }));

    const auto stopStart = std::chrono::steady_clock::now();
    Engine().StopEngine();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - stopStart)
                          .count();
    std::printf("StopEngine with a stalled confirmation in flight took %lld ms\n",
                static_cast<long long>(took));
    EXPECT_LT(took, 2000);
    EXPECT_EQ(CEngineTestPeer::RunningThreads(), 0);
}

TEST_F(EngineEnrollmentTest, SessionLinksAndPlainLinks)
{
    EnrollDirectly();
    using vesk::common::CInternetRequest;
    EXPECT_EQ(Engine().GetInternetRequestURL(CInternetRequest::RESERVE_FLIGHT),
              "http://www.larkmoor.example/cgi-bin/buildItinerary2?src=sta_air");
    EXPECT_EQ(Engine().GetInternetRequestURL(static_cast<CInternetRequest::type>(17)), "");
    EXPECT_THAT(ReadLog(), HasSubstr("No InternetAddress entry found for 'Unknown'\n"));

    // A headline link without a query goes out as it is, without a session.
    EXPECT_EQ(Engine().GetInternetRequestURLWithSessionID(CInternetRequest::HEADLINE_LINK,
                                                          "https://h.example/plain"),
              "https://h.example/plain");
    EXPECT_EQ(Requests("createSession"), 0u);

    const std::string friendUrl =
        Engine().GetInternetRequestURLWithSessionID(CInternetRequest::TELL_A_FRIEND, "");
    EXPECT_THAT(friendUrl, testing::StartsWith(m_service->BaseUrl() +
                                               "/vesk/register?action=referralForm&os="));
    EXPECT_THAT(friendUrl, testing::MatchesRegex(".*&version=[^&]*&disc=[^&]+"));
    EXPECT_THAT(Engine().GetInternetRequestURLWithSessionID(CInternetRequest::HEADLINE_LINK,
                                                            "https://h.example/p?a=1"),
                testing::MatchesRegex("https://h\\.example/p\\?a=1&disc=[^&]+"));
    EXPECT_EQ(Requests("createSession"), 2u);

    Fault("mode=maintenance&action=createSession&times=1");
    EXPECT_EQ(
        Engine().GetInternetRequestURLWithSessionID(CInternetRequest::UPDATE_REGISTRATION, ""), "");
    EXPECT_THAT(ReadLog(), HasSubstr("Error <vesk::common::CEngine::RequestSessionID()>: "
                                     "RequestMessage.RetrieveMessages() returned 401\n"));
}
} // namespace
