// The client's five exchanges against the service: answers and their shape,
// credentials, sign-up validation, schedules, pushes and persistence.

#include "support/CTestEnvironment.h"
#include "tools/CServiceFixture.h"
#include "tools/CXmlProbe.h"

#include "alert-service/CClientTime.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace vesk::test
{
namespace
{
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// True when text has the length and only characters of the set.
bool IsMadeOf(const std::string& text, size_t length, std::string_view characters)
{
    return text.size() == length &&
           std::all_of(text.begin(), text.end(),
                       [&](char c) { return characters.find(c) != std::string::npos; });
}

class ExchangeTest : public CServiceFixture
{
protected:
    std::string Answer(const httplib::Result& result) const
    {
        EXPECT_TRUE(result);
        if (!result)
            return {};
        EXPECT_EQ(200, result->status);
        EXPECT_TRUE(CXmlProbe::IsWellFormed(result->body)) << result->body;
        return result->body;
    }

    std::string Messages(const Enrolment& who) const
    {
        return Answer(Post("/vesk/service", Keys("getMessages", who)));
    }
};

TEST_F(ExchangeTest, InstallFormCarriesTheSignUpPageInOneCdataSection)
{
    const std::string xml =
        Answer(Get("/vesk/service?action=installForm&os=UnknownOS&version=1.05.005"));

    EXPECT_EQ("installFormResponse", CXmlProbe::Root(xml));
    EXPECT_THAT(CXmlProbe::Children(xml), ElementsAre("status", "registerForm"));
    EXPECT_EQ("0", CXmlProbe::Value(xml, "status"));
    ASSERT_TRUE(CXmlProbe::IsCdata(xml, "registerForm"));
    const std::string page = *CXmlProbe::Value(xml, "registerForm");
    EXPECT_THAT(page, HasSubstr("action=\"" + Service().BaseUrl() + "/vesk/confirm\""));
    EXPECT_THAT(page, HasSubstr("method=\"post\""));
    for (const char* field : {"firstName", "lastName", "email", "homeAirport", "consent"})
        EXPECT_THAT(page, HasSubstr(std::string("name=\"") + field + "\"")) << field;
    EXPECT_THAT(page, HasSubstr("<button type=\"submit\">"));
    EXPECT_THAT(page, HasSubstr("name=\"version\" value=\"1.05.005\""));
    EXPECT_THAT(page, Not(HasSubstr("http://"))) << "the page must not load anything";
}

TEST_F(ExchangeTest, InstallConfirmIssuesIdentityWelcomeAddressAndFirstHeadlines)
{
    const std::string xml = Answer(Post("/vesk/confirm", ValidForm()));

    EXPECT_EQ("installConfirmResponse", CXmlProbe::Root(xml));
    EXPECT_THAT(CXmlProbe::Children(xml),
                ElementsAre("status", "installId", "checksum", "welcomeUrl", "headlines"));
    EXPECT_EQ("0", CXmlProbe::Value(xml, "status"));
    EXPECT_TRUE(
        IsMadeOf(*CXmlProbe::Value(xml, "installId"), 16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    EXPECT_FALSE(CXmlProbe::Value(xml, "checksum")->empty());
    EXPECT_EQ(Service().BaseUrl() + "/vesk/register?action=welcome",
              CXmlProbe::Value(xml, "welcomeUrl"));

    const std::string alpha = *CXmlProbe::Element(xml, "headline id=\"alpha\"");
    EXPECT_EQ("offer", CXmlProbe::Value(alpha, "type"));
    EXPECT_EQ("2", CXmlProbe::Value(alpha, "priority"));
    EXPECT_EQ("TRUE", CXmlProbe::Value(alpha, "activationFeatured"));
    EXPECT_EQ("FALSE", CXmlProbe::Value(alpha, "expirationFeatured"));
    EXPECT_EQ("0", CXmlProbe::Value(alpha, "activationNewDelta"));
    EXPECT_EQ("60", CXmlProbe::Value(alpha, "activationOldDelta"));
    EXPECT_EQ("120", CXmlProbe::Value(alpha, "expirationDelta"));
    EXPECT_EQ("180", CXmlProbe::Value(alpha, "deactivationDelta"));
    EXPECT_TRUE(CXmlProbe::IsCdata(alpha, "activationText")) << "markup travels as CDATA";
    EXPECT_EQ("<b>Alpha</b> fares", CXmlProbe::Value(alpha, "activationText"));
    EXPECT_TRUE(CXmlProbe::IsCdata(alpha, "activationUrl")) << "an & travels as CDATA";
    EXPECT_EQ(Service().BaseUrl() + "/vesk/landing?id=alpha&from=test",
              CXmlProbe::Value(alpha, "activationUrl"));
    EXPECT_EQ("Alpha ends soon", CXmlProbe::Value(alpha, "expirationText"));

    const std::string beta = *CXmlProbe::Element(xml, "headline id=\"beta\"");
    EXPECT_EQ("30", CXmlProbe::Value(beta, "activationNewDelta"));
    EXPECT_EQ("7200", CXmlProbe::Value(beta, "deactivationDelta"));
    EXPECT_EQ(1u, Service().Registrations().All().size());
}

TEST_F(ExchangeTest, InstallConfirmSendsTheFormBackWithItsMessagesForBadInput)
{
    struct Case
    {
        const char* form;
        const char* message;
    };
    const Case cases[] = {
        {"lastName=Lee&email=ann%40example.com&homeAirport=BOS&consent=yes", "first name"},
        {"firstName=Ann&email=ann%40example.com&homeAirport=BOS&consent=yes", "last name"},
        {"firstName=Ann&lastName=Lee&email=ann.example.com&homeAirport=BOS&consent=yes",
         "valid e-mail"},
        {"firstName=Ann&lastName=Lee&email=ann%40example.com&homeAirport=BO5&consent=yes",
         "three-letter code"},
        {"firstName=Ann&lastName=Lee&email=ann%40example.com&homeAirport=BOS", "agree"},
        {"firstName=Ann&lastName=Lee&email=ann%40example.com&homeAirport=BOS&consent=yes"
         "&flyerNumber=12ab",
         "Flyer Club number"},
        {"", "first name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form);
        const std::string xml = Answer(Post("/vesk/confirm", c.form));
        EXPECT_EQ("installConfirmResponse", CXmlProbe::Root(xml));
        EXPECT_THAT(CXmlProbe::Children(xml), ElementsAre("status", "registerForm"));
        EXPECT_EQ("2", CXmlProbe::Value(xml, "status"));
        const std::string page = *CXmlProbe::Value(xml, "registerForm");
        EXPECT_THAT(page, HasSubstr("class=\"errors\""));
        EXPECT_THAT(page, HasSubstr(c.message));
        EXPECT_THAT(page, HasSubstr("action=\"" + Service().BaseUrl() + "/vesk/confirm\""));
    }
    EXPECT_TRUE(Service().Registrations().All().empty());
}

TEST_F(ExchangeTest, RejectedFormKeepsTheCustomersValuesEscaped)
{
    const std::string xml =
        Answer(Post("/vesk/confirm", "firstName=%3Cscript%3E%5D%5D%3E&lastName=Lee&email=bad"));

    ASSERT_TRUE(CXmlProbe::IsWellFormed(xml));
    const std::string page = *CXmlProbe::Value(xml, "registerForm");
    EXPECT_THAT(page, HasSubstr("value=\"&lt;script&gt;]]&gt;\""));
    EXPECT_THAT(page, HasSubstr("value=\"Lee\""));
    EXPECT_THAT(page, Not(HasSubstr("<script>")));
}

TEST_F(ExchangeTest, ExchangesWithCredentialsAnswerUnknownAndMismatchedOnes)
{
    const Enrolment who = Enroll();
    struct Variant
    {
        const char* name;
        Enrolment credentials;
        const char* status;
    };
    const Variant variants[] = {
        {"valid", who, "0"},
        {"wrong checksum", {who.installId, who.checksum + "0"}, "3"},
        {"unknown installation", {"ABCDEFGHIJKLMNOP", who.checksum}, "2"},
        {"placeholder", {"0000000000000000", ""}, "2"},
        {"nothing sent", {"", ""}, "2"},
    };
    for (const char* action : {"createSession", "getMessages", "unregister"})
    {
        for (const Variant& v : variants)
        {
            if (std::string(action) == "unregister" && std::string(v.name) == "valid")
                continue;
            SCOPED_TRACE(std::string(action) + ", " + v.name);
            const std::string xml = Answer(Post("/vesk/service", Keys(action, v.credentials)));
            EXPECT_EQ(std::string(action) + "Response", CXmlProbe::Root(xml));
            EXPECT_EQ(v.status, CXmlProbe::Value(xml, "status"));
        }
    }
    EXPECT_EQ(1u, Service().Registrations().All().size());
}

TEST_F(ExchangeTest, CreateSessionHandsOutFreshSessionIdentifiers)
{
    const Enrolment who = Enroll();
    const std::string first = Answer(Post("/vesk/service", Keys("createSession", who)));
    const std::string second = Answer(Post("/vesk/service", Keys("createSession", who)));

    EXPECT_THAT(CXmlProbe::Children(first), ElementsAre("status", "disc"));
    EXPECT_TRUE(IsMadeOf(*CXmlProbe::Value(first, "disc"), 32, "0123456789abcdef"));
    EXPECT_NE(CXmlProbe::Value(first, "disc"), CXmlProbe::Value(second, "disc"));
}

TEST_F(ExchangeTest, SchedulesCountFromEnrolmentAndStayFreshAtEveryPoll)
{
    const Enrolment who = Enroll();
    Advance(100);

    std::string xml = Messages(who);
    EXPECT_EQ("getMessagesResponse", CXmlProbe::Root(xml));
    EXPECT_THAT(CXmlProbe::Children(xml), ElementsAre("status", "headlines"));
    std::string alpha = *CXmlProbe::Element(xml, "headline id=\"alpha\"");
    EXPECT_EQ("-100", CXmlProbe::Value(alpha, "activationNewDelta"));
    EXPECT_EQ("-40", CXmlProbe::Value(alpha, "activationOldDelta"));
    EXPECT_EQ("20", CXmlProbe::Value(alpha, "expirationDelta"));
    EXPECT_EQ("80", CXmlProbe::Value(alpha, "deactivationDelta"));
    EXPECT_THAT(alpha, HasSubstr("expires " + service::CClientTime::Format(kStart + 120) +
                                 ", gone " + service::CClientTime::Format(kStart + 180)));

    Advance(80);
    xml = Messages(who);
    EXPECT_FALSE(CXmlProbe::Element(xml, "headline id=\"alpha\"")) << "deactivated: not sent";
    EXPECT_EQ("-150", CXmlProbe::Value(*CXmlProbe::Element(xml, "headline id=\"beta\""),
                                       "activationNewDelta"));
}

TEST_F(ExchangeTest, PushedHeadlinesReachEveryInstallationCountedFromThePush)
{
    const Enrolment early = Enroll();
    Advance(1000);
    const Enrolment late = Enroll();
    const std::string headline = "[flash]\ntype = Offer\npriority = 1\n"
                                 "activation-text = Flash sale\nactivation-new = 0\n"
                                 "activation-old = 1m\nexpiration = 2m\ndeactivation = 3m\n";
    const httplib::Result pushed = Post("/admin/push", headline, "text/plain");
    ASSERT_TRUE(pushed);
    EXPECT_EQ(200, pushed->status);
    EXPECT_EQ("pushed flash\n", pushed->body);

    Advance(10);
    for (const Enrolment& who : {early, late})
    {
        const std::string flash = *CXmlProbe::Element(Messages(who), "headline id=\"flash\"");
        EXPECT_EQ("offer", CXmlProbe::Value(flash, "type"));
        EXPECT_EQ("-10", CXmlProbe::Value(flash, "activationNewDelta"));
        EXPECT_EQ("170", CXmlProbe::Value(flash, "deactivationDelta"));
    }

    const std::string replacement = "[alpha]\ntype = info\npriority = 3\n"
                                    "activation-text = Alpha again\nactivation-new = 0\n"
                                    "activation-old = 0\nexpiration = 1h\ndeactivation = 1h\n";
    ASSERT_EQ(200, Post("/admin/push", replacement, "text/plain")->status);
    const std::string xml = Messages(late);
    size_t alphas = 0;
    for (size_t at = xml.find("<headline id=\"alpha\""); at != std::string::npos;
         at = xml.find("<headline id=\"alpha\"", at + 1))
        ++alphas;
    EXPECT_EQ(1u, alphas) << "the push takes the catalogue entry's place";
    EXPECT_EQ("Alpha again", CXmlProbe::Value(*CXmlProbe::Element(xml, "headline id=\"alpha\""),
                                              "activationText"));

    const httplib::Result refused = Post("/admin/push", "[bad]\ntype = offer\n", "text/plain");
    EXPECT_EQ(400, refused->status);
    EXPECT_THAT(refused->body, HasSubstr("push:1: headline \"bad\" has no priority"));
}

TEST_F(ExchangeTest, UnregisterForgetsTheInstallation)
{
    const Enrolment who = Enroll();
    const std::string xml = Answer(Post("/vesk/service", Keys("unregister", who)));

    EXPECT_THAT(CXmlProbe::Children(xml), ElementsAre("status"));
    EXPECT_EQ("0", CXmlProbe::Value(xml, "status"));
    EXPECT_EQ("2", CXmlProbe::Value(Messages(who), "status"));
    EXPECT_TRUE(Service().Registrations().All().empty());
}

TEST_F(ExchangeTest, RegistrationsOutliveARestartThroughTheStateFile)
{
    const Enrolment who = Enroll();
    Restart(Options());

    EXPECT_EQ("0", CXmlProbe::Value(Messages(who), "status"));
    Advance(100);
    const std::string alpha = *CXmlProbe::Element(Messages(who), "headline id=\"alpha\"");
    EXPECT_EQ("-100", CXmlProbe::Value(alpha, "activationNewDelta")) << "enrolment time kept";
}

// A state file of the earlier text format: its registrations move into the
// database, the text is kept beside it, and a broken one stops the start.
TEST_F(ExchangeTest, AnEarlierTextStateFileIsTakenIntoTheDatabase)
{
    const std::string state = m_dir + "/old-state.txt";
    CTestEnvironment::WriteFile(state, "# VESK! reference alert service state, one installation a "
                                       "line\nregistration installId=ABCDEFGHIJKLMNOP&checksum="
                                       "0123456789ab&firstName=Ann&lastName=Lee&email=ann%40example"
                                       ".com&homeAirport=BOS&flyerNumber=&os=UnknownOS&version=1.05"
                                       ".005&enrolledAt=1699999900\n");
    service::CServiceOptions options = Options();
    options.statePath = state;
    Restart(options);
    EXPECT_TRUE(std::filesystem::exists(state + ".text-old"));
    EXPECT_EQ("0", CXmlProbe::Value(Messages({"ABCDEFGHIJKLMNOP", "0123456789ab"}), "status"));
    EXPECT_EQ("ann@example.com", Service().Registrations().Find("ABCDEFGHIJKLMNOP")->email);
    Restart(options); // now an SQLite file: read as it is
    EXPECT_EQ(1u, Service().Registrations().Count());
    EXPECT_EQ(1699999900, Service().Registrations().Find("ABCDEFGHIJKLMNOP")->enrolledAt);

    const std::string broken = m_dir + "/broken-state.txt";
    CTestEnvironment::WriteFile(broken, "# VESK! reference alert service state\nsomething else\n");
    options.statePath = broken;
    m_service.reset();
    service::CAlertService refused(options);
    EXPECT_THROW(refused.Start(0), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists(broken)) << "left as it was";
}

TEST_F(ExchangeTest, RequestLogShowsKeysInTheOrderTheClientSentThem)
{
    const Enrolment who = Enroll();
    Post("/vesk/service", "action=createSession&installId=" + who.installId +
                              "&cksum=" + who.checksum + "&version=1.05.005&os=UnknownOS");
    Get("/vesk/service?action=installForm&os=UnknownOS&version=1.05.005");

    const httplib::Result log = Get("/admin/requests?limit=2");
    ASSERT_TRUE(log);
    EXPECT_THAT(log->body, HasSubstr("POST\t/vesk/service\t\taction&installId&cksum&version&os\t"
                                     "application/x-www-form-urlencoded\t"));
    EXPECT_THAT(log->body, HasSubstr("GET\t/vesk/service\taction&os&version\t\t"));
    EXPECT_THAT(log->body, Not(HasSubstr("/vesk/confirm"))) << "limit=2 keeps the newest";
    EXPECT_THAT(log->body, Not(HasSubstr("/admin/")));

    const std::string values = Get("/admin/requests?values=1&limit=1")->body;
    EXPECT_THAT(values, HasSubstr("action=installForm&os=UnknownOS&version=1.05.005"));
}

TEST_F(ExchangeTest, ValuesOfTheClientAreReadExactlyAsSent)
{
    const Enrolment who = Enroll();
    // The client escapes nothing: a "+" in a value is a plus, not a blank.
    const std::string xml = Answer(Get("/vesk/service?action=installForm&os=Win+XP%20&version=1"));
    const std::string page = *CXmlProbe::Value(xml, "registerForm");
    EXPECT_THAT(page, HasSubstr("name=\"os\" value=\"Win+XP%20\""));
    EXPECT_EQ("0", CXmlProbe::Value(Messages(who), "status"));
}

TEST_F(ExchangeTest, UnknownActionsAndAddressesAreRefused)
{
    const httplib::Result action = Post("/vesk/service", "action=bogus");
    ASSERT_TRUE(action);
    EXPECT_EQ(400, action->status);
    const httplib::Result path = Get("/vesk/nothing-here");
    ASSERT_TRUE(path);
    EXPECT_EQ(404, path->status);
}

TEST_F(ExchangeTest, TheFormTargetAnswersWithRepeatedSlashes)
{
    // A client that joins host and resource with "/" may double the slash.
    const std::string xml = Answer(Post("//vesk//confirm", ValidForm()));
    EXPECT_EQ("0", CXmlProbe::Value(xml, "status"));
}

} // namespace
} // namespace vesk::test
