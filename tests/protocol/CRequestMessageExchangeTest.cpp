#include "MessageTestSupport.h"

#include "config/CConfiguration.h"
#include "diagnostics/CVeskException.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"
#include "protocol/support/CTestHttpsServer.h"
#include "protocol/support/CTestLog.h"
#include "protocol/support/CTestTrust.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>
#include <xercesc/sax/SAXParseException.hpp>

namespace vesk::test
{
namespace
{
using common::CConfiguration;
using common::CHeadlinesUpdatesRequestMessage;
using common::CInstallConfirmRequestMessage;
using common::CSessionIDRequestMessage;
using testing::HasSubstr;
using testing::Not;

const std::string kInstallationID = "IDENT-0123456789";
const std::string kChecksum = "CKSUM-77";

// Response files the data folder holds beside the messages file.
std::vector<std::string> ResponseFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ResponseFolder()))
        if (entry.path().filename().string().rfind("systray", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

// Holds every caller until `count` of them are waiting (or a few seconds
// have passed), so that exchanges overlap.
class CMeeting
{
public:
    explicit CMeeting(int count) : m_count(count) {}
    void Arrive()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (++m_arrived >= m_count)
            m_met.notify_all();
        m_met.wait_for(lock, std::chrono::seconds(5), [this] { return m_arrived >= m_count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_met;
    int m_count;
    int m_arrived = 0;
};

// Sends the first half of the body at once and the rest after the meeting.
void SendInTwoHalves(httplib::Response& response, const std::string& body, CMeeting& meeting)
{
    response.set_content_provider(
        body.size(), "text/xml",
        [&meeting, body](std::size_t offset, std::size_t, httplib::DataSink& sink)
        {
            if (offset == 0)
                return sink.write(body.data(), body.size() / 2);
            meeting.Arrive();
            return sink.write(body.data() + offset, body.size() - offset);
        });
}

// The service on loopback HTTPS, named by "Vesk.ini" as the message URL.
class MessageExchange : public testing::Test
{
protected:
    MessageExchange() : m_server(CTestTrust::Instance().Trusted()) {}

    void SetUp() override
    {
        m_server.Start();
        CTestEnvironment::WriteProgramIni(
            "[Configuration]\nMessage URL=" + m_server.Url("vesk/service") + "\nRegistration URL=" +
            m_server.Url("vesk/register") + "\nCA Bundle=" + CTestTrust::BundleName() + "\n");
        CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(kInstallationID,
                                                                               kChecksum);
        CTestLog::Clear();
    }

    void Answer(const std::string& path, const std::string& body)
    {
        m_server.Routes().Post(path, [body](const httplib::Request&, httplib::Response& response)
                               { response.set_content(body, "text/xml"); });
    }

    CTestHttpsServer m_server;
};

TEST_F(MessageExchange, AnswerIsParsedItsFileRemovedAndTheIdentityNotLogged)
{
    Answer("/vesk/service", Fixture("session_ok.xml"));
    CSessionIDRequestMessage message;
    EXPECT_EQ(message.RetrieveMessages(true, true), 0);
    EXPECT_EQ(message.GetSessionID(), "S3ss10n-42");
    EXPECT_THAT(ResponseFiles(), testing::IsEmpty());

    ASSERT_EQ(m_server.RequestCount(), 1u);
    const CTestHttpsServer::Request request = m_server.Requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/vesk/service");
    EXPECT_THAT(request.body, HasSubstr("installId=" + kInstallationID + "&cksum=" + kChecksum));
    const std::string log = CTestLog::Text();
    EXPECT_THAT(log, HasSubstr("Requesting URL = " + m_server.Url("vesk/service") +
                               "?action=createSession&version="));
    EXPECT_THAT(log, Not(HasSubstr(kInstallationID)));
    EXPECT_THAT(log, Not(HasSubstr(kChecksum)));
}

TEST_F(MessageExchange, EmptyAnswerGivesZeroWithoutParsing)
{
    Answer("/vesk/service", "");
    CHeadlinesUpdatesRequestMessage message;
    EXPECT_EQ(message.RetrieveMessages(true, true), 0);
    EXPECT_THAT(ResponseFiles(), testing::IsEmpty());
    EXPECT_FALSE(
        std::filesystem::exists(CConfiguration::Instance().Paths().GetHeadlinesFilename()));
    EXPECT_THAT(CTestLog::Text(), Not(HasSubstr("Error")));
}

TEST_F(MessageExchange, MalformedAnswerIsThrownAndItsFileRemoved)
{
    Answer("/vesk/service", Fixture("malformed.xml"));
    CHeadlinesUpdatesRequestMessage message;
    EXPECT_THROW(message.RetrieveMessages(true, true), xercesc::SAXParseException);
    EXPECT_THAT(ResponseFiles(), testing::IsEmpty());
    EXPECT_THAT(CTestLog::Text(),
                testing::ContainsRegex("Fatal error at file: .*/systray-[A-Za-z0-9]{6}\\.xml, "
                                       "line: 5, char: 3, Message: "));
}

// The transfer's own failure passes through unchanged, logged only by the
// transfer, and leaves no part of the body behind.
TEST_F(MessageExchange, BrokenTransferLeavesNoFile)
{
    m_server.Routes().Post("/vesk/service",
                           [](const httplib::Request&, httplib::Response& response)
                           {
                               response.set_content_provider(
                                   1000, "text/xml",
                                   [](std::size_t, std::size_t, httplib::DataSink& sink)
                                   {
                                       sink.write("<createSessionResponse>", 23);
                                       return false;
                                   });
                           });
    CSessionIDRequestMessage message;
    EXPECT_THROW(message.RetrieveMessages(true, true), common::CVeskException);
    EXPECT_THAT(ResponseFiles(), testing::IsEmpty());
    EXPECT_THAT(CTestLog::Text(), Not(HasSubstr("CRequestMessageBase")));
}

// Exchanges that run at once each receive into a file of their own: every
// answer is sent in two halves, the second only once all requests are in.
TEST_F(MessageExchange, OverlappingExchangesKeepTheirAnswersApart)
{
    constexpr int kExchanges = 4;
    CMeeting meeting(kExchanges);
    std::atomic<int> served{0};
    m_server.Routes().Post("/vesk/service",
                           [&](const httplib::Request&, httplib::Response& response)
                           {
                               const int number = ++served;
                               const std::string body =
                                   "<createSessionResponse><status>0</status><disc>session-" +
                                   std::to_string(number) + "</disc><padding>" +
                                   std::string(4000, '.') + "</padding></createSessionResponse>";
                               SendInTwoHalves(response, body, meeting);
                           });

    std::vector<std::future<std::string>> sessions;
    for (int i = 0; i < kExchanges; ++i)
        sessions.push_back(std::async(std::launch::async,
                                      []
                                      {
                                          CSessionIDRequestMessage message;
                                          if (message.RetrieveMessages(true, true) != 0)
                                              return std::string("failed");
                                          return message.GetSessionID();
                                      }));
    std::vector<std::string> ids;
    for (auto& session : sessions)
        ids.push_back(session.get());
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> expected;
    for (int i = 1; i <= kExchanges; ++i)
        expected.push_back("session-" + std::to_string(i));
    EXPECT_EQ(ids, expected);
    EXPECT_THAT(ResponseFiles(), testing::IsEmpty());
}

// The sign-up form goes to its own path with the user's data unchanged; the
// log shows the form's keys only.
TEST_F(MessageExchange, InstallConfirmationPostsTheFormAndLogsOnlyItsKeys)
{
    Answer("/vesk/confirm", Fixture("confirm_ok.xml"));
    CInstallConfirmRequestMessage message("/vesk/confirm",
                                          "first=Ann&email=ann%40mail.example&zip=90210",
                                          "Content-Type: application/x-www-form-urlencoded");
    EXPECT_EQ(message.RetrieveMessages(true, true), 0);
    EXPECT_EQ(message.GetInstallationID(), "ABCDEF0123456789");

    ASSERT_EQ(m_server.RequestCount(), 1u);
    EXPECT_EQ(m_server.Requests().front().target, "/vesk/confirm");
    EXPECT_EQ(m_server.Requests().front().body, "first=Ann&email=ann%40mail.example&zip=90210");
    const std::string log = CTestLog::Text();
    EXPECT_THAT(log, HasSubstr("Requesting URL = " + m_server.Url("vesk/confirm") +
                               "?first=***&email=***&zip=***"));
    for (const char* value : {"Ann", "mail.example", "90210", "ABCDEF0123456789", "c0ffee42"})
        EXPECT_THAT(log, Not(HasSubstr(value))) << value;
}

} // namespace
} // namespace vesk::test
