// The client's five exchanges against the reference alert service over
// HTTPS on loopback: sign-up from the served form, polling, sessions,
// unregistration, what the service answers in maintenance, and what the
// client puts on the wire.

#include "config/CConfiguration.h"
#include "diagnostics/CVeskTime.h"
#include "headlines/CHeadlines.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CInternetRequest.h"
#include "protocol/CRegisterFormRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"
#include "protocol/CUnregisterRequestMessage.h"
#include "protocol/support/CAlertServiceFixture.h"
#include "protocol/support/CClientExchange.h"
#include "protocol/support/CFormSubmission.h"
#include "protocol/support/CTestLog.h"
#include "protocol/support/CTestTrust.h"
#include "support/CTestEnvironment.h"

#include <filesystem>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

namespace vesk::test
{
namespace
{
using common::CConfiguration;
using common::CHeadline;
using common::CHeadlines;
using common::CHeadlinesUpdatesRequestMessage;
using common::CInstallConfirmRequestMessage;
using common::CInternetRequest;
using common::CVeskTime;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;

std::vector<std::string> Ids(const CHeadlines& headlines)
{
    std::vector<std::string> ids;
    for (const auto& headline : headlines)
        ids.push_back(headline->GetID());
    return ids;
}

const CHeadline& Get(const CHeadlines& headlines, const std::string& id)
{
    const CHeadline* headline = headlines.GetHeadline(id);
    if (headline == nullptr)
        throw std::runtime_error("no headline " + id);
    return *headline;
}

// A page of the registration site, fetched as the user's browser would.
httplib::Result Browse(const std::string& url)
{
    const std::string rest = url.substr(url.find("://") + 3);
    const std::string host = rest.substr(0, rest.find('/'));
    httplib::SSLClient browser(host.substr(0, host.find(':')),
                               std::stoi(host.substr(host.find(':') + 1)));
    browser.set_ca_cert_path(CTestTrust::Instance().Trusted().CertificatePath().c_str());
    browser.enable_server_certificate_verification(true);
    return browser.Get(rest.substr(rest.find('/')).c_str());
}

using ServiceExchange = CAlertServiceFixture;

// The engine's road: the form is fetched and shown, the user's submission is
// stored and posted to the form's target, the identity is stored enciphered
// and the first headlines saved. No identity or form value reaches the log.
TEST_F(ServiceExchange, SignUpFromTheServedFormGivesAStoredIdentity)
{
    common::CRegisterFormRequestMessage form;
    ASSERT_EQ(form.RetrieveMessages(false, true), 0);
    CFormSubmission submission(form.GetHtml());
    EXPECT_EQ(submission.Action(), BaseUrl() + "/vesk/confirm");
    EXPECT_EQ(submission.Value("os"), "UnknownOS");
    EXPECT_EQ(submission.Value("version"), CConfiguration::Instance().GetVersion());

    FillValidForm(submission);
    CConfiguration& config = CConfiguration::Instance();
    config.Registration().SetRegisterURLResource(submission.Path());
    config.Registration().SetRegisterPostData(submission.Body());
    CInstallConfirmRequestMessage confirm(config.Registration().GetRegisterURLResource(),
                                          config.Registration().GetRegisterPostData(),
                                          CClientExchange::FormHeader());
    ASSERT_EQ(confirm.RetrieveMessages(true, true), 0);

    const std::string id = confirm.GetInstallationID();
    const std::string checksum = confirm.GetChecksum();
    EXPECT_THAT(id, MatchesRegex("[A-Z0-9]{16}"));
    EXPECT_THAT(checksum, MatchesRegex("[0-9a-f]{12}"));
    EXPECT_EQ(confirm.GetWelcomeUrl(), BaseUrl() + "/vesk/register?action=welcome");
    EXPECT_FALSE(confirm.HasErrorPageEmbeded());
    EXPECT_FALSE(confirm.HasRegisterFormEmbeded());
    EXPECT_THAT(Ids(confirm.GetHeadlines()),
                ElementsAre("fare-sale", "gate-reminder", "later-offer"));

    // The service read the customer's values as typed.
    const auto registration = Service().Registrations().Find(id);
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->checksum, checksum);
    EXPECT_EQ(registration->lastName, "Lee-Smith");
    EXPECT_EQ(registration->email, "ann.lee+vesk@example.com");
    EXPECT_EQ(registration->homeAirport, "BOS");
    EXPECT_EQ(registration->version, config.GetVersion());

    config.Registration().SetNewInstallationIDChecksum(id, checksum);
    confirm.SaveHeadlines();
    const auto reloaded = CConfiguration::CreateDetached();
    EXPECT_EQ(reloaded->Registration().GetInstallationID(), id);
    EXPECT_EQ(reloaded->Registration().GetChecksum(), checksum);
    EXPECT_THAT(CTestEnvironment::ReadFile(config.Paths().GetConfiguration2Filename()),
                Not(HasSubstr(id)));
    CHeadlines saved;
    saved.Load();
    EXPECT_THAT(Ids(saved), ElementsAre("fare-sale", "gate-reminder"));

    const std::string log = CTestLog::Text();
    EXPECT_THAT(log, HasSubstr("Requesting URL = " + BaseUrl() +
                               "/vesk/confirm?os=***&version=***&firstName=***&lastName=***"
                               "&email=***&homeAirport=***&flyerNumber=***&consent=***\n"));
    for (const std::string& secret :
         {id, checksum, std::string("Lee-Smith"), std::string("example.com")})
        EXPECT_THAT(log, Not(HasSubstr(secret))) << secret;
    EXPECT_THAT(ResponseFiles(), IsEmpty());
}

// The customer's own values come back inside the page, markup and all, and
// the corrected form is accepted.
TEST_F(ServiceExchange, RejectedSignUpComesBackAsTheFormWithItsMessages)
{
    common::CRegisterFormRequestMessage form;
    ASSERT_EQ(form.RetrieveMessages(false, true), 0);
    CFormSubmission submission(form.GetHtml());
    FillValidForm(submission);
    submission.Fill("firstName", "<b>Ann]]></b> & co");
    submission.Fill("email", "ann-at-example");

    CInstallConfirmRequestMessage rejected(submission.Path(), submission.Body(),
                                           CClientExchange::FormHeader());
    EXPECT_EQ(rejected.RetrieveMessages(true, true), 502);
    EXPECT_TRUE(rejected.HasRegisterFormEmbeded());
    EXPECT_FALSE(rejected.HasErrorPageEmbeded());
    EXPECT_EQ(rejected.GetInstallationID(), "");
    EXPECT_EQ(rejected.GetChecksum(), "");
    EXPECT_THAT(rejected.GetHtml(), HasSubstr("Please enter a valid e-mail address"));
    EXPECT_TRUE(Service().Registrations().All().empty());

    CFormSubmission again(rejected.GetHtml());
    EXPECT_EQ(again.Value("firstName"), "<b>Ann]]></b> & co");
    again.Fill("email", "ann@example.com");
    CInstallConfirmRequestMessage accepted(again.Path(), again.Body(),
                                           CClientExchange::FormHeader());
    EXPECT_EQ(accepted.RetrieveMessages(true, true), 0);
    EXPECT_THAT(accepted.GetInstallationID(), MatchesRegex("[A-Z0-9]{16}"));
    ASSERT_EQ(Service().Registrations().All().size(), 1u);
    EXPECT_EQ(Service().Registrations().All().front().firstName, "<b>Ann]]></b> & co");
}

// Every field of a headline survives the service's XML, the client's parse,
// the enciphered file and the reading back; the schedule lands on the
// client's clock.
TEST_F(ServiceExchange, PolledHeadlinesAreSavedAndLoadBack)
{
    const std::int64_t before = CVeskTime::Now().Seconds;
    SignUp();
    CHeadlinesUpdatesRequestMessage poll;
    ASSERT_EQ(poll.RetrieveMessages(true, true), 0);
    const std::int64_t after = CVeskTime::Now().Seconds;
    EXPECT_THAT(Ids(poll.GetHeadlines()), ElementsAre("fare-sale", "gate-reminder", "later-offer"));
    EXPECT_THAT(ResponseFiles(), IsEmpty());

    CHeadlines saved;
    saved.Load();
    // Only what is displayable now is read back; the waiting one is not.
    ASSERT_THAT(Ids(saved), ElementsAre("fare-sale", "gate-reminder"));
    const CHeadline& sale = Get(saved, "fare-sale");
    EXPECT_EQ(sale.GetType(), "offer");
    EXPECT_EQ(sale.GetPriority(), 1);
    EXPECT_TRUE(sale.IsFeatureWhenActive());
    EXPECT_FALSE(sale.IsFeatureWhenExpired());
    EXPECT_EQ(sale.GetActivationText(), "<b>Fare sale:</b> fly from $79 & save");
    EXPECT_EQ(sale.GetActivationUrl(), BaseUrl() + "/vesk/landing?id=fare-sale&from=vesk");
    EXPECT_EQ(sale.GetExpirationText(), "Last hours of the fare sale");
    EXPECT_EQ(sale.GetExpirationUrl(), BaseUrl() + "/vesk/landing?id=fare-sale");
    const std::pair<CVeskTime, int> schedule[] = {{sale.GetActivationNewDateTime(), 0},
                                                  {sale.GetActivationOldDateTime(), 90},
                                                  {sale.GetExpirationDateTime(), 180},
                                                  {sale.GetDeactivationDateTime(), 300}};
    for (const auto& [moment, offset] : schedule)
    {
        EXPECT_GE(moment.Seconds, before + offset - 1) << offset;
        EXPECT_LE(moment.Seconds, after + offset + 1) << offset;
    }
    EXPECT_TRUE(sale.IsNew());
    EXPECT_TRUE(sale.IsFeatured());

    const CHeadline& reminder = Get(saved, "gate-reminder");
    EXPECT_EQ(reminder.GetType(), "reminder");
    EXPECT_EQ(reminder.GetPriority(), 3);
    EXPECT_FALSE(reminder.IsNew());
    EXPECT_FALSE(reminder.IsFeatured());
    EXPECT_EQ(reminder.GetActivationUrl(), "");
    EXPECT_EQ(reminder.GetDisplayText(), "Check-in opens 24 hours before departure");

    // A headline pushed live reaches the next poll, which replaces the file.
    Push("[flash]\ntype = prompt\npriority = 2\nactivation-text = Gate B7 closes soon\n"
         "activation-new = 0\nactivation-old = 60\nexpiration = 120\ndeactivation = 180\n");
    CHeadlinesUpdatesRequestMessage next;
    ASSERT_EQ(next.RetrieveMessages(true, true), 0);
    saved.Load();
    EXPECT_THAT(Ids(saved), ElementsAre("fare-sale", "gate-reminder", "flash"));
    EXPECT_EQ(Get(saved, "flash").GetActivationText(), "Gate B7 closes soon");
}

// The identifier opens the welcome page and the installation's registration
// pages in the browser, in the form the client builds those addresses.
TEST_F(ServiceExchange, SessionIdentifierOpensTheRegistrationPages)
{
    const SEnrolment enrolment = SignUp();
    common::CSessionIDRequestMessage session;
    ASSERT_EQ(session.RetrieveMessages(true, true), 0);
    const std::string disc = session.GetSessionID();
    EXPECT_THAT(disc, MatchesRegex("[0-9a-f]{32}"));

    const std::string friendPage =
        CInternetRequest::GetURL(CInternetRequest::TELL_A_FRIEND)->GetQualifiedAddress();
    const std::string updatePage =
        CInternetRequest::GetURL(CInternetRequest::UPDATE_REGISTRATION)->GetQualifiedAddress();
    const struct
    {
        std::string url;
        int status;
        const char* shows;
    } pages[] = {
        {enrolment.welcomeUrl + "&disc=" + disc, 200, "Welcome aboard, Ann"},
        {friendPage + "&disc=" + disc, 200, "Tell a friend"},
        {updatePage + "&disc=" + disc, 200, "Lee-Smith"},
        {friendPage + "&disc=" + std::string(32, '0'), 403, ""},
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.url);
        const httplib::Result answer = Browse(page.url);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, page.status);
        EXPECT_THAT(answer->body, HasSubstr(page.shows));
    }
}

// The engine's three exchanges that may overlap (the poll, a sign-up on its
// own thread, the window's session request) run at once without meeting.
TEST_F(ServiceExchange, OverlappingExchangesEachGetTheirOwnAnswer)
{
    SignUp();
    ResetRequests();
    constexpr int kRounds = 3;
    std::vector<std::future<int>> runs;
    for (int round = 0; round < kRounds; ++round)
        for (const CClientExchange::EKind kind :
             {CClientExchange::GetMessages, CClientExchange::CreateSession,
              CClientExchange::InstallConfirm})
            runs.push_back(std::async(std::launch::async, [kind]
                                      { return CClientExchange(kind, ValidFormBody()).Run(); }));
    for (auto& run : runs)
        EXPECT_EQ(run.get(), 0);
    EXPECT_EQ(RequestLog().size(), runs.size());
    EXPECT_EQ(Service().Registrations().All().size(), 1u + kRounds);
    CHeadlines saved;
    saved.Load();
    EXPECT_THAT(Ids(saved), ElementsAre("fare-sale", "gate-reminder"));
    EXPECT_THAT(ResponseFiles(), IsEmpty());
    EXPECT_THAT(CTestLog::Text(), Not(HasSubstr("Error <")));
}

TEST_F(ServiceExchange, UnregisterForgetsTheInstallation)
{
    const SEnrolment enrolment = SignUp();
    common::CUnregisterRequestMessage unregister;
    EXPECT_EQ(unregister.RetrieveMessages(true, true), 0);
    EXPECT_FALSE(Service().Registrations().Find(enrolment.installId));

    CHeadlinesUpdatesRequestMessage poll;
    EXPECT_EQ(poll.RetrieveMessages(true, true), 202);
    EXPECT_TRUE(poll.GetHeadlines().empty());
}

// The service's own statuses for credentials it does not know (2) or that
// do not match (3), in each exchange's numbering; nothing is logged as an
// error, as these are answers, not failures.
TEST_F(ServiceExchange, UnknownOrWrongCredentialsGiveTheServiceStatus)
{
    const SEnrolment enrolment = SignUp();
    const struct
    {
        std::string installId;
        std::string checksum;
        int status;
    } credentials[] = {
        {"", "", 2},
        {"0000000000000000", enrolment.checksum, 2},
        {enrolment.installId, "000000000000", 3},
    };
    CTestLog::Clear();
    for (const auto& c : credentials)
    {
        CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(c.installId,
                                                                               c.checksum);
        for (const CClientExchange::EKind kind :
             {CClientExchange::CreateSession, CClientExchange::GetMessages,
              CClientExchange::Unregister})
        {
            CClientExchange exchange(kind);
            SCOPED_TRACE(std::string(exchange.Action()) + " with " + c.installId);
            EXPECT_EQ(exchange.Run(), exchange.StatusBase() + c.status);
        }
    }
    EXPECT_TRUE(Service().Registrations().Find(enrolment.installId));
    EXPECT_THAT(CTestLog::Text(), Not(HasSubstr("Error <")));
}

// What each exchange puts on the wire, as the service's request log shows
// it: method, path, the keys of query and body in the order sent, content
// type and user agent.
TEST_F(ServiceExchange, RequestsCarryTheirKeysInOrder)
{
    const SEnrolment enrolment = SignUp();
    for (const CClientExchange::EKind kind :
         {CClientExchange::CreateSession, CClientExchange::GetMessages,
          CClientExchange::Unregister})
        ASSERT_EQ(CClientExchange(kind).Run(), 0);

    const std::string form = "application/x-www-form-urlencoded\tVesk";
    EXPECT_THAT(RequestLog(),
                ElementsAre("GET\t/vesk/service\taction&os&version\t\t\tVesk",
                            "POST\t/vesk/confirm\t\tos&version&firstName&lastName&email&homeAirport"
                            "&flyerNumber&consent\t" +
                                form,
                            "POST\t/vesk/service\t\taction&installId&cksum&version&os\t" + form,
                            "POST\t/vesk/service\t\taction&installId&cksum&os&version\t" + form,
                            "POST\t/vesk/service\t\taction&installId&cksum&version\t" + form));

    const std::string version = CConfiguration::Instance().GetVersion();
    const std::string identity =
        "installId=" + enrolment.installId + "&cksum=" + enrolment.checksum;
    const std::vector<std::string> values = RequestLog(true);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_THAT(values[0],
                HasSubstr("\taction=installForm&os=UnknownOS&version=" + version + "\t"));
    EXPECT_THAT(values[2], HasSubstr("\taction=createSession&" + identity + "&version=" + version +
                                     "&os=UnknownOS\t"));
    EXPECT_THAT(values[3], HasSubstr("\taction=getMessages&" + identity +
                                     "&os=UnknownOS&version=" + version + "\t"));
    EXPECT_THAT(values[4],
                HasSubstr("\taction=unregister&" + identity + "&version=" + version + "\t"));
}

// Maintenance is an answer: each exchange returns its base + 1 (the poll
// also knows 4), the two sign-up exchanges bring a page to show, and
// nothing is processed or logged as an error.
TEST_F(ServiceExchange, MaintenanceAnswersEveryExchangeWithItsCode)
{
    const SEnrolment enrolment = SignUp();
    ResetRequests();
    CTestLog::Clear();
    Inject("mode=maintenance");
    for (const CClientExchange::EKind kind : CClientExchange::All())
    {
        CClientExchange exchange(kind, ValidFormBody());
        SCOPED_TRACE(exchange.Action());
        EXPECT_EQ(exchange.Run(), exchange.StatusBase() + 1);
        const bool signUp =
            kind == CClientExchange::InstallForm || kind == CClientExchange::InstallConfirm;
        EXPECT_EQ(exchange.Page().empty(), !signUp);
    }
    CInstallConfirmRequestMessage confirm(CClientExchange::FormTarget(), ValidFormBody(),
                                          CClientExchange::FormHeader());
    EXPECT_EQ(confirm.RetrieveMessages(true, true), 501);
    EXPECT_TRUE(confirm.HasErrorPageEmbeded());
    EXPECT_EQ(confirm.GetInstallationID(), "");

    ResetRequests();
    Inject("mode=status-value&value=4&action=getMessages");
    EXPECT_EQ(CClientExchange(CClientExchange::GetMessages).Run(), 204);

    EXPECT_EQ(Service().Registrations().All().size(), 1u);
    EXPECT_TRUE(Service().Registrations().Find(enrolment.installId));
    EXPECT_FALSE(
        std::filesystem::exists(CConfiguration::Instance().Paths().GetHeadlinesFilename()));
    EXPECT_THAT(CTestLog::Text(), Not(HasSubstr("Error <")));
    EXPECT_THAT(ResponseFiles(), IsEmpty());
}

} // namespace
} // namespace vesk::test
