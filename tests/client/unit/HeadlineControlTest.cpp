#include "CClientTestApp.h"
#include "CFakeEngine.h"

#include "ClientIds.h"
#include "diagnostics/CVeskException.h"
#include "page/CHeadlineHTMLControl.h"

#include <gtest/gtest.h>

namespace vesk::test
{
namespace
{
using vesk::client::CHeadlineHTMLControl;
using namespace vesk::client;

TEST(HeadlineControlResource, FormTargetIsReducedToItsResourcePart)
{
    const std::pair<std::string, std::string> cases[] = {
        {"https://host.example/cgi/register?x=1", "/cgi/register?x=1"},
        {"HTTPS://Host.example/cgi/register", "/cgi/register"},
        {"register", "register"},
        {"http://host.example", "http://host.example"},
        {"http://host.example/a/b", "/a/b"},
        {"/already/a/path?q=2", "/already/a/path?q=2"},
        {"cgi/register", "/register"},
        {"/cut\rafter/control", "/cut"},
        {"https://h/p\n", "/p"},
        {"", ""},
    };
    for (const auto& [target, resource] : cases)
        EXPECT_EQ(CHeadlineHTMLControl::ResourcePart(target), resource) << target;
}

class HeadlineControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CClientTestApp::Ensure();
        control = std::make_unique<CHeadlineHTMLControl>(&CFakeEngine::Access);
        ASSERT_TRUE(control->Create(QRect(0, 0, 100, 100), CtlHeadlineControl));
        CFakeEngine::Get().ClearCalls();
    }
    std::unique_ptr<CHeadlineHTMLControl> control;
};

TEST_F(HeadlineControlTest, LoadBeforeTheReadyNotificationThrowsAndKeepsNoPage)
{
    EXPECT_THROW(control->Load("<p>early</p>"), vesk::common::CVeskException);
    int readyId = 0;
    QObject::connect(control.get(), &CHeadlineHTMLControl::Initialized,
                     [&](int id) { readyId = id; });
    CClientTestApp::ProcessEvents();
    EXPECT_EQ(readyId, CtlHeadlineControl);
    EXPECT_TRUE(control->Page().empty());
    control->Load("<p>later</p>");
    EXPECT_EQ(control->Page(), "<p>later</p>");
}

TEST_F(HeadlineControlTest, NavigationsTurnIntoEngineActionsByModeAndOnlyWhenTheUserStartsThem)
{
    const char* const poll = "PollServer";
    const char* const session = "GetInternetRequestURLWithSessionID\t9\thttps://www.example.com/h1";
    const struct
    {
        int mode;
        bool form;
        bool byUser;
        const char* engineCall; // expected once, or null for none
    } cases[] = {
        // A server page shown while registering: a followed link opens outside.
        {NavNone, false, true, session},
        {NavRegistrationInProgress, false, true, session},
        {NavRegistrationInProgress, false, false, nullptr},
        {NavRegistrationInProgress, true, true, nullptr},
        {NavRegisterFormCommError, true, true, poll},
        {NavConfirmInstallCommError, false, true, poll},
        {NavConfirmInstallCommError, true, false, nullptr},
        // The form itself arrives through the form capture.
        {NavRegistrationForm, true, true, nullptr},
        {NavRegistrationForm, false, true, session},
        {NavRegistrationForm, false, false, nullptr},
        {NavHeadlines, false, true, session},
        // A refresh, a script, a frame or a form submission of the page.
        {NavHeadlines, false, false, nullptr},
        {NavHeadlines, true, true, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " form=" << c.form << " user=" << c.byUser);
        CFakeEngine::Get().ClearCalls();
        control->SetNavigationMode(c.mode);
        // The view never goes ahead.
        EXPECT_FALSE(control->OnBeforeNavigate(QStringLiteral("https://www.example.com/h1"), c.form,
                                               c.byUser));
        // A link's session is asked for on a worker thread.
        const int expected = c.engineCall ? 1 : 0;
        CClientTestApp::WaitUntil(
            [&] {
                return CFakeEngine::Get().Count(poll) + CFakeEngine::Get().Count(session) >=
                       expected;
            });
        CClientTestApp::ProcessEvents();
        EXPECT_EQ(CFakeEngine::Get().Count(poll) + CFakeEngine::Get().Count(session), expected);
        if (c.engineCall)
        {
            EXPECT_EQ(CFakeEngine::Get().Count(c.engineCall), 1);
        }
    }
}

TEST_F(HeadlineControlTest, SubmittedSignUpFormGoesToTheEngineWithItsResourceAndBody)
{
    control->SetNavigationMode(NavRegistrationForm);
    control->OnFormSubmitted(QStringLiteral("https://reg.example/cgi/register?x=1"),
                             QStringLiteral("post"), QByteArrayLiteral("name=A+B&mail=a%40b.c"));
    CClientTestApp::ProcessEvents();
    ASSERT_EQ(CFakeEngine::Get().Calls().size(), 1u);
    EXPECT_EQ(CFakeEngine::Get().Calls()[0],
              "ConfirmInstallation\t/cgi/register?x=1\tname=A+B&mail=a%40b.c\t"
              "Content-Type: application/x-www-form-urlencoded\\r\\n");
}

TEST_F(HeadlineControlTest, FormsOutsideTheSignUpModeOrWithoutBodyAreNotConfirmed)
{
    const struct
    {
        int mode;
        const char* method;
        const char* action;
    } cases[] = {{NavHeadlines, "post", "/cgi/register"},
                 {NavRegistrationInProgress, "post", "/cgi/register"},
                 {NavRegistrationForm, "get", "/cgi/register"},
                 {NavRegistrationForm, "post", ""}};
    for (const auto& c : cases)
    {
        control->SetNavigationMode(c.mode);
        control->OnFormSubmitted(QString::fromLatin1(c.action), QString::fromLatin1(c.method),
                                 QByteArrayLiteral("a=1"));
    }
    CClientTestApp::ProcessEvents();
    EXPECT_EQ(CFakeEngine::Get().Count("ConfirmInstallation"), 0);
}

} // namespace
} // namespace vesk::test
