// One installation's whole life against the reference service over HTTPS:
// a fresh data folder, enrollment through the posted sign-up form, headlines
// arriving and shown, a stop and a restart judged against what was last
// shown, and unregistering with the removal of all its data.
#include "CServiceFixture.h"

#include "engine/ExportedFunctions.h"

#include <gmock/gmock.h>

#include <regex>

using testing::HasSubstr;
using vesk::common::CConfiguration;
using vesk::common::CEngineTestPeer;
using namespace vesk::test;
namespace fs = std::filesystem;

namespace
{
using Names = std::vector<std::string>;

std::string UrlEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

// What the browser control hands to the engine when the customer submits
// the form: the path of the form's target from its first "/" on, and the
// body built from the form's hidden fields and what the customer typed.
struct SSubmission
{
    std::string resource;
    std::string body;
};

SSubmission Submit(const std::string& page,
                   const std::vector<std::pair<std::string, std::string>>& typed)
{
    SSubmission submission;
    std::smatch match;
    if (std::regex_search(page, match, std::regex("<form name=\"signup\" action=\"([^\"]+)\"")))
    {
        const std::string action = match[1];
        const std::size_t host = action.find("://");
        submission.resource =
            action.substr(action.find('/', host == std::string::npos ? 0 : host + 3));
    }
    auto add = [&](const std::string& name, const std::string& value)
    {
        submission.body +=
            (submission.body.empty() ? "" : "&") + UrlEncode(name) + "=" + UrlEncode(value);
    };
    const std::regex hidden("<input type=\"hidden\" name=\"([^\"]+)\" value=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), hidden);
         it != std::sregex_iterator(); ++it)
        add((*it)[1], (*it)[2]);
    for (const auto& [name, value] : typed)
        add(name, value);
    return submission;
}

class EngineEndToEndTest : public CServiceFixture
{
};

TEST_F(EngineEndToEndTest, EnrollReceiveShowRestartAndUnregister)
{
    const std::string maker = CTestEnvironment::DataHome() + "/Larkmoor Zerazori";
    ASSERT_FALSE(fs::exists(maker));
    Push("G1", "Gate changes straight to your desktop", 3600, 7200, true);
    Push("G2", "Earn double miles on weekend flights");

    // Not registered: the engine fetches the sign-up form and shows it.
    Engine().StartEngine(&m_client);
    ASSERT_TRUE(m_client.WaitFor("RegisterFormReady"));
    const std::string form = Engine().GetHTML();
    const SSubmission submission = Submit(form, {{"firstName", "Ada"},
                                                 {"lastName", "Lovelace"},
                                                 {"email", "ada@example.org"},
                                                 {"homeAirport", "bos"},
                                                 {"flyerNumber", "123456789"},
                                                 {"consent", "yes"}});
    ASSERT_EQ(submission.resource, "/vesk/confirm");
    ASSERT_THAT(submission.body, HasSubstr("os="));

    // The customer submits; the engine confirms, registers and shows the
    // headlines that came with the answer.
    std::size_t mark = m_client.Count();
    Engine().ConfirmInstallation(submission.resource, submission.body, "");
    ASSERT_TRUE(m_client.WaitFor("HeadlineChange(new)", 1, 5s))
        << testing::PrintToString(m_client.NamesFrom(mark)) << "\n"
        << submission.body << "\n"
        << RequestLog() << "\n"
        << ReadLog();
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(m_client.NamesFrom(mark), (Names{"RegisterFormSent", "RegisterSucceed", "Normal",
                                               "NewMessage", "HeadlineChange(new)"}));
    const std::string id = CConfiguration::Instance().Registration().GetInstallationID();
    ASSERT_TRUE(m_service->Registrations().Find(id).has_value());
    EXPECT_EQ(m_service->Registrations().Find(id)->homeAirport, "BOS");
    EXPECT_TRUE(Eventually([&] { return OpenedUrls().find("disc=") != std::string::npos; }));

    // The displayable set and its page: the featured headline in the box,
    // above the other, both marked new.
    EXPECT_EQ(CEngineTestPeer::DisplayableCount(), 2u);
    const std::string page = Engine().GetHTML();
    const std::size_t featured = page.find("Gate changes straight to your desktop");
    const std::size_t ordinary = page.find("Earn double miles on weekend flights");
    ASSERT_NE(featured, std::string::npos);
    ASSERT_NE(ordinary, std::string::npos);
    EXPECT_LT(page.find("alt=\"Featured Messages\""), featured);
    EXPECT_LT(featured, ordinary);
    EXPECT_THAT(page, HasSubstr("https://www.larkmoor.example/G2"));
    // What the notification names: both, in the page's order.
    EXPECT_THAT(m_client.Events().back().newTexts,
                testing::ElementsAre(HasSubstr("Gate changes straight to your desktop"),
                                     HasSubstr("Earn double miles on weekend flights")));

    // The user looks; a poll brings nothing new.
    Engine().ClearNewMessageState();
    mark = m_client.Count();
    Engine().PollServer();
    ASSERT_TRUE(m_client.WaitForCount(mark + 2));
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(m_client.NamesFrom(mark), (Names{"Normal", "Normal"}));
    EXPECT_GE(Requests("getMessages"), 1u);

    // Stop and start again: the saved set is what was shown, so nothing is
    // new; a headline pushed meanwhile is.
    Engine().StopEngine();
    EXPECT_TRUE(fs::exists(CConfiguration::Instance().Paths().GetDisplayableHeadlinesFilename()));
    mark = m_client.Count();
    Engine().StartEngine(&m_client);
    EXPECT_EQ(m_client.NamesFrom(mark), (Names{"HeadlineChange(old)", "Normal"}));
    EXPECT_EQ(Engine().GetHTML(), page);
    ASSERT_TRUE(Eventually([&] { return m_client.Count() >= mark + 4; }));
    ASSERT_TRUE(EngineSettled());
    Push("G3", "New lounge in Terminal B");
    mark = m_client.Count();
    Engine().PollServer();
    ASSERT_TRUE(m_client.WaitFor("HeadlineChange(new)", 2));
    EXPECT_EQ(m_client.NamesFrom(mark), (Names{"Normal", "NewMessage", "HeadlineChange(new)"}));
    EXPECT_EQ(CEngineTestPeer::DisplayableCount(), 3u);
    EXPECT_THAT(m_client.Events().back().newTexts,
                testing::ElementsAre(HasSubstr("New lounge in Terminal B")));

    // Unregister: the service forgets the installation, the data is gone.
    Engine().StopEngine();
    EXPECT_EQ(UnRegister(), 0);
    EXPECT_FALSE(m_service->Registrations().Find(id).has_value());
    EXPECT_FALSE(fs::exists(maker));
    EXPECT_TRUE(fs::exists(CTestEnvironment::DataHome()));
}
} // namespace
