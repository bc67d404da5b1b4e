// The pages a customer's browser opens with a session identifier, and the
// pages behind headline links.

#include "tools/CServiceFixture.h"
#include "tools/CXmlProbe.h"

#include <gmock/gmock.h>

namespace vesk::test
{
namespace
{
using ::testing::HasSubstr;

class RegistrationPagesTest : public CServiceFixture
{
protected:
    std::string OpenSession(const Enrolment& who) const
    {
        const httplib::Result result = Post("/vesk/service", Keys("createSession", who));
        return *CXmlProbe::Value(result->body, "disc");
    }
};

TEST_F(RegistrationPagesTest, PagesOpenOnlyWithALiveSession)
{
    const Enrolment who = Enroll();
    const std::string disc = OpenSession(who);
    struct Page
    {
        const char* action;
        const char* marker;
    };
    const Page pages[] = {
        {"welcome", "Welcome aboard, Ann!"},
        {"referralForm", "name=\"friendEmail\""},
        {"updateRegistrationForm", "value=\"BOS\""},
    };
    for (const Page& page : pages)
    {
        SCOPED_TRACE(page.action);
        const std::string query =
            std::string("/vesk/register?action=") + page.action + "&os=UnknownOS&version=1.05.005";
        const httplib::Result open = Get(query + "&disc=" + disc);
        ASSERT_TRUE(open);
        EXPECT_EQ(200, open->status);
        EXPECT_THAT(open->body, HasSubstr(page.marker));
        EXPECT_THAT(open->body, HasSubstr("<!DOCTYPE html>"));
        EXPECT_EQ(403, Get(query)->status);
        EXPECT_EQ(403, Get(query + "&disc=0123456789abcdef0123456789abcdef")->status);
    }
    Advance(31 * 60);
    EXPECT_EQ(403, Get("/vesk/register?action=welcome&disc=" + disc)->status) << "expired";
}

TEST_F(RegistrationPagesTest, UnregisteringEndsTheInstallationsSessions)
{
    const Enrolment who = Enroll();
    const std::string disc = OpenSession(who);
    Post("/vesk/service", Keys("unregister", who));

    EXPECT_EQ(403, Get("/vesk/register?action=welcome&disc=" + disc)->status);
}

TEST_F(RegistrationPagesTest, UpdateRegistrationChangesTheStoredDetails)
{
    const Enrolment who = Enroll();
    const std::string disc = OpenSession(who);
    const std::string common =
        "action=updateRegistration&disc=" + disc + "&firstName=Anne&lastName=Lee&homeAirport=sfo";

    const httplib::Result refused = Post("/vesk/register", common + "&email=nope");
    EXPECT_THAT(refused->body, HasSubstr("valid e-mail"));
    EXPECT_EQ("ann@example.com", Service().Registrations().Find(who.installId)->email);

    const httplib::Result saved = Post("/vesk/register", common + "&email=anne%40example.org");
    ASSERT_TRUE(saved);
    EXPECT_EQ(200, saved->status);
    EXPECT_THAT(saved->body, HasSubstr("Your details are saved."));
    const auto stored = Service().Registrations().Find(who.installId);
    EXPECT_EQ("Anne", stored->firstName);
    EXPECT_EQ("anne@example.org", stored->email);
    EXPECT_EQ("SFO", stored->homeAirport);
    EXPECT_EQ(who.checksum, stored->checksum);
}

TEST_F(RegistrationPagesTest, TellAFriendChecksTheFriendsAddress)
{
    const Enrolment who = Enroll();
    const std::string disc = OpenSession(who);
    const std::string common = "action=sendReferral&disc=" + disc + "&friendName=Bo";

    EXPECT_THAT(Post("/vesk/register", common + "&friendEmail=bo")->body,
                HasSubstr("Please enter your friend&#39;s e-mail address."));
    EXPECT_THAT(Post("/vesk/register", common + "&friendEmail=bo%40example.com")->body,
                HasSubstr("Your invitation to Bo (bo@example.com) is on its way."));
}

TEST_F(RegistrationPagesTest, HeadlineLinksLeadToAPageAboutTheHeadline)
{
    const httplib::Result known = Get("/vesk/landing?id=alpha&from=test&disc=x");
    ASSERT_TRUE(known);
    EXPECT_EQ(200, known->status);
    EXPECT_THAT(known->body, HasSubstr("<b>Alpha</b> fares"));
    EXPECT_THAT(Get("/vesk/landing?id=gone")->body, HasSubstr("no longer available"));
}

} // namespace
} // namespace vesk::test
