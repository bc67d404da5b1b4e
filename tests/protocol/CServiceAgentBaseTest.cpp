#include "protocol/CServiceAgentBase.h"

#include "diagnostics/CVeskException.h"
#include "protocol/CInternetAddress.h"
#include "protocol/CTransferCancellation.h"
#include "protocol/support/CScriptedPeer.h"
#include "protocol/support/CTestAgent.h"
#include "protocol/support/CTestHttpsServer.h"
#include "protocol/support/CTestLog.h"
#include "protocol/support/CTestTrust.h"
#include "protocol/win/CVeskHttpFile.h"
#include "support/CTestEnvironment.h"

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using vesk::common::CInternetAddress;
using vesk::common::CTransferCancellation;
using vesk::test::CScriptedPeer;
using vesk::test::CTestAgent;
using vesk::test::CTestEnvironment;
using vesk::test::CTestHttpsServer;
using vesk::test::CTestLog;
using vesk::test::CTestTrust;
using vesk::win::CVeskHttpFile;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr const char* kOpenError = "Error <vesk::win::CVeskHttpFile::Open()>: ";

// A body of several read chunks with a byte pattern that shows any loss.
std::string LargeBody()
{
    std::string body = "<?xml version=\"1.0\"?><getMessagesResponse>";
    for (int i = 0; body.size() < 5000; ++i)
        body += "<headline id=\"" + std::to_string(i) + "\"/>";
    return body + "</getMessagesResponse>";
}

void AddRoutes(CTestHttpsServer& server)
{
    httplib::Server& routes = server.Routes();
    routes.Post("/echo", [](const httplib::Request&, httplib::Response& response)
                { response.set_content(LargeBody(), "text/xml"); });
    routes.Get("/echo", [](const httplib::Request&, httplib::Response& response)
               { response.set_content("hello", "text/plain"); });
    routes.Get("/empty", [](const httplib::Request&, httplib::Response& response)
               { response.set_content("", "text/xml"); });
    routes.Get(R"(/status/(\d+))",
               [](const httplib::Request& request, httplib::Response& response)
               {
                   response.status = std::stoi(request.matches[1]);
                   response.set_header("Location", "/target");
                   response.set_content("<html>an error page</html>", "text/html");
               });
    routes.Get("/target", [](const httplib::Request&, httplib::Response& response)
               { response.set_content("followed", "text/plain"); });
    routes.Get("/stall", [&server](const httplib::Request&, httplib::Response& response)
               { server.Stall(response, "<partial", 100); });
    routes.Get("/truncate",
               [](const httplib::Request&, httplib::Response& response)
               {
                   response.set_content_provider(
                       100, "text/xml",
                       [](std::size_t, std::size_t, httplib::DataSink& sink)
                       {
                           sink.write("<half-of-a-body/>", 17);
                           return false;
                       });
               });
}

// A loopback port that refuses connections while the object lives.
class CRefusingPort
{
public:
    CRefusingPort() : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~CRefusingPort() { ::close(m_fd); }
    int Port() const { return m_port; }

private:
    int m_fd;
    int m_port = 0;
};

class Retrieve : public testing::Test
{
protected:
    Retrieve() : m_server(CTestTrust::Instance().Trusted()) { AddRoutes(m_server); }

    void SetUp() override
    {
        CTestLog::Clear();
        CTransferCancellation::Reset();
        CVeskHttpFile::SetTimeoutsForTesting(CVeskHttpFile::kDefaultConnectTimeoutMs,
                                             CVeskHttpFile::kDefaultStallTimeoutSeconds);
        std::filesystem::remove(m_fileName);
        m_server.Start();
    }

    void TearDown() override
    {
        CTransferCancellation::Reset();
        CVeskHttpFile::SetTimeoutsForTesting(CVeskHttpFile::kDefaultConnectTimeoutMs,
                                             CVeskHttpFile::kDefaultStallTimeoutSeconds);
    }

    // Runs Retrieve, expecting it to throw; returns the exception's text.
    std::string FailureOf(CInternetAddress address, bool post = false, bool secure = true)
    {
        try
        {
            m_agent.Retrieve(address, post, secure);
        }
        catch (const vesk::common::CVeskException& e)
        {
            return e.what();
        }
        ADD_FAILURE() << "Retrieve did not throw";
        return "";
    }

    // What every transport failure leaves: the failure logged under Open,
    // no response file, and no file name asked for.
    void ExpectCleanTransportFailure(const std::string& message)
    {
        EXPECT_THAT(CTestLog::Text(), HasSubstr(kOpenError + message));
        EXPECT_FALSE(std::filesystem::exists(m_fileName));
    }

    const std::string m_fileName = CTestEnvironment::Root() + "/response.dat";
    CTestAgent m_agent{m_fileName};
    CTestHttpsServer m_server;
};

TEST_F(Retrieve, PostSendsHeadersAndBodyAndStreamsTheAnswerIntoTheFile)
{
    CInternetAddress address(m_server.Url("echo"));
    address.SetHeaders("Content-Type: application/x-www-form-urlencoded\r\nX-Vesk-Test: yes");
    address.AddPostDataKeyValuePair("action", "getMessages");
    address.AddPostDataKeyValuePair("installId", "SECRET-ID");
    address.AddPostDataKeyValuePair("cksum", "SECRET-CK");
    address.AddPostDataKeyValuePair("os", "UnknownOS");

    EXPECT_EQ(m_agent.Retrieve(address, true, true), m_fileName);

    EXPECT_EQ(CTestEnvironment::ReadFile(m_fileName), LargeBody());
    struct stat info
    {
    };
    ASSERT_EQ(::stat(m_fileName.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(m_agent.Resources(), std::vector<std::string>{"echo"});
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/echo");
    EXPECT_EQ(requests[0].body,
              "action=getMessages&installId=SECRET-ID&cksum=SECRET-CK&os=UnknownOS");
    const auto header = [&](const char* name)
    {
        const auto it = requests[0].headers.find(name);
        return it == requests[0].headers.end() ? std::string("(none)") : it->second;
    };
    EXPECT_EQ(header("X-Vesk-Test"), "yes");
    EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(header("User-Agent"), "Vesk");

    const std::string log = CTestLog::Text();
    EXPECT_THAT(log,
                HasSubstr("Note <vesk::common::CServiceAgentBase::Retrieve()>: Requesting URL = " +
                          m_server.Url("echo") + "?action=getMessages&os=UnknownOS\n"));
    EXPECT_THAT(log, Not(HasSubstr("SECRET")));
}

TEST_F(Retrieve, GetSendsNeitherHeadersNorBody)
{
    CInternetAddress address(m_server.Url("echo?action=installForm&os=UnknownOS"));
    address.SetHeaders("X-Vesk-Test: yes");
    address.SetPostData("a=b");

    EXPECT_EQ(m_agent.Retrieve(address, false, true), m_fileName);

    EXPECT_EQ(CTestEnvironment::ReadFile(m_fileName), "hello");
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/echo?action=installForm&os=UnknownOS");
    EXPECT_EQ(requests[0].headers.count("X-Vesk-Test"), 0u);
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(Retrieve, EmptyBodyGivesNoFile)
{
    CInternetAddress address(m_server.Url("empty"));
    EXPECT_EQ(m_agent.Retrieve(address, false, true), "");
    EXPECT_FALSE(std::filesystem::exists(m_fileName));
    EXPECT_TRUE(m_agent.Resources().empty());
}

struct SStatusCase
{
    int code;
    const char* reason; // what the test server calls it
    const char* text;
};

class RetrieveStatus : public Retrieve, public testing::WithParamInterface<SStatusCase>
{
};

TEST_P(RetrieveStatus, OnlyStatus200Succeeds)
{
    const SStatusCase& c = GetParam();
    const std::string message =
        FailureOf(CInternetAddress(m_server.Url("status/" + std::to_string(c.code))));

    EXPECT_EQ(message, std::string("HTTP Status Message: ") + c.text);
    // The server's own reason phrase, then the failure once more.
    EXPECT_THAT(CTestLog::Text(), HasSubstr(kOpenError + std::string("HTTP status code ") +
                                            std::to_string(c.code) + ": " + c.reason + "\n"));
    ExpectCleanTransportFailure(message);
    EXPECT_TRUE(m_agent.Resources().empty());
    EXPECT_EQ(m_server.RequestCount(), 1u); // a redirect is not followed
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RetrieveStatus,
    testing::Values(
        SStatusCase{302, "Found",
                    "The requested resource resides temporarily under a different URI (Uniform "
                    "Resource Identifier)."},
        SStatusCase{404, "Not Found",
                    "The server has not found anything matching the requested URI (Uniform "
                    "Resource Identifier)."},
        SStatusCase{500, "Internal Server Error",
                    "The server encountered an unexpected condition that prevented it from "
                    "fulfilling the request."},
        SStatusCase{201, "Created",
                    "The request has been fulfilled and resulted in the creation of a new "
                    "resource. "},
        SStatusCase{306, "unused", "Unable to communicate with the Larkmoor Zerazori server"},
        SStatusCase{299, "Internal Server Error",
                    "Unable to communicate with the Larkmoor Zerazori server"}),
    [](const testing::TestParamInfo<SStatusCase>& info)
    { return "Code" + std::to_string(info.param.code); });

TEST_F(Retrieve, ConnectionAndCertificateFailures)
{
    const CTestTrust& trust = CTestTrust::Instance();
    CTestHttpsServer untrusted(trust.Untrusted());
    CTestHttpsServer localhostOnly(trust.LocalhostOnly());
    AddRoutes(untrusted);
    AddRoutes(localhostOnly);
    untrusted.Start();
    localhostOnly.Start();
    const CRefusingPort refusing;
    struct
    {
        std::string url;
        bool secure;
        const char* message;
    } const cases[] = {
        {"https://127.0.0.1:" + std::to_string(refusing.Port()) + "/echo", true,
         "Couldn't connect to server"},
        {untrusted.Url("echo"), true, "SSL peer certificate or SSH remote key was not OK"},
        // Trusted, but issued for another name.
        {localhostOnly.Url("echo"), true, "SSL peer certificate or SSH remote key was not OK"},
        // Only HTTPS is spoken.
        {m_server.Url("echo"), false, "Unsupported protocol"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        CTestLog::Clear();
        const std::string message = FailureOf(CInternetAddress(c.url), false, c.secure);
        EXPECT_THAT(message, StartsWith(c.message));
        ExpectCleanTransportFailure(message);
    }
    EXPECT_EQ(untrusted.RequestCount() + localhostOnly.RequestCount() + m_server.RequestCount(),
              0u);
    EXPECT_TRUE(m_agent.Resources().empty());

    // The same certificate is good for the name it was issued for.
    CInternetAddress byName("https://localhost:" + std::to_string(localhostOnly.Port()) + "/echo");
    EXPECT_EQ(m_agent.Retrieve(byName, false, true), m_fileName);
    EXPECT_EQ(CTestEnvironment::ReadFile(m_fileName), "hello");
}

TEST_F(Retrieve, BrokenBodiesRemoveThePartFile)
{
    CVeskHttpFile::SetTimeoutsForTesting(CVeskHttpFile::kDefaultConnectTimeoutMs, 1);
    const struct
    {
        const char* path;
        const char* message;
    } cases[] = {
        {"truncate", "Transferred a partial file"},
        {"stall", "Timeout was reached"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CTestLog::Clear();
        const auto start = Clock::now();
        const std::string message = FailureOf(CInternetAddress(m_server.Url(c.path)));
        EXPECT_THAT(message, StartsWith(c.message));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
        ExpectCleanTransportFailure(message);
    }
    // The file had been started both times, and was removed again.
    EXPECT_EQ(m_agent.Resources(), (std::vector<std::string>{"truncate", "stall"}));
}

TEST_F(Retrieve, ConnectTimeout)
{
    CVeskHttpFile::SetTimeoutsForTesting(300, CVeskHttpFile::kDefaultStallTimeoutSeconds);
    const CScriptedPeer silent(""); // takes the connection, never answers the handshake
    const auto start = Clock::now();
    const std::string message =
        FailureOf(CInternetAddress("https://127.0.0.1:" + silent.PortText() + "/echo"));
    EXPECT_THAT(message, StartsWith("Timeout was reached"));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(Retrieve, FileNameFailuresStopTheTransfer)
{
    CTestAgent unnamed("");
    CInternetAddress address(m_server.Url("echo"));
    EXPECT_THROW(
        {
            try
            {
                unnamed.Retrieve(address, false, true);
            }
            catch (const vesk::common::CVeskException& e)
            {
                EXPECT_STREQ(e.what(), "BuildFilename(\"echo\") returned an empty string");
                throw;
            }
        },
        vesk::common::CVeskException);
    EXPECT_THAT(CTestLog::Text(), HasSubstr("Error <vesk::common::CServiceAgentBase::Retrieve()>: "
                                            "BuildFilename(\"echo\") returned an empty string"));

    CTestAgent unwritable(CTestEnvironment::Root() + "/no-such-folder/response.dat");
    try
    {
        unwritable.Retrieve(address, false, true);
        ADD_FAILURE() << "Retrieve did not throw";
    }
    catch (const vesk::common::CVeskException& e)
    {
        EXPECT_THAT(e.what(), HasSubstr("no-such-folder/response.dat"));
    }
}

// Cancels from another thread while a transfer waits on a silent server,
// in the handshake or in the body.
class RetrieveCancel : public Retrieve, public testing::WithParamInterface<bool>
{
};

TEST_P(RetrieveCancel, AbortsInFlightTransfersPromptlyAndRefusesNewOnes)
{
    const bool inBody = GetParam();
    const CScriptedPeer silent("");
    const std::string url =
        inBody ? m_server.Url("stall") : "https://127.0.0.1:" + silent.PortText() + "/echo";
    CTestAgent agent(m_fileName);
    auto transfer = std::async(std::launch::async,
                               [&]
                               {
                                   CInternetAddress address(url);
                                   agent.Retrieve(address, false, true);
                               });
    // Let the transfer get to where it waits.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (inBody && m_server.RequestCount() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(transfer.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    const auto cancelled = Clock::now();
    CTransferCancellation::CancelAll();
    ASSERT_EQ(transfer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto latency =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - cancelled).count();
    RecordProperty("cancel_latency_ms", static_cast<int>(latency));
    std::cout << "cancel latency (" << (inBody ? "body" : "handshake") << "): " << latency
              << " ms\n";
    EXPECT_LT(latency, 500);
    try
    {
        transfer.get();
        ADD_FAILURE() << "the cancelled transfer succeeded";
    }
    catch (const vesk::common::CVeskException& e)
    {
        EXPECT_THAT(e.what(), StartsWith("Operation was aborted by an application callback"));
    }
    EXPECT_FALSE(std::filesystem::exists(m_fileName));

    // New transfers fail at once, without reaching the server, until Reset().
    const std::size_t seen = m_server.RequestCount();
    const auto start = Clock::now();
    EXPECT_THAT(FailureOf(CInternetAddress(m_server.Url("echo"))),
                StartsWith("Operation was aborted by an application callback"));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(m_server.RequestCount(), seen);
    CTransferCancellation::Reset();
    CInternetAddress address(m_server.Url("echo"));
    EXPECT_EQ(m_agent.Retrieve(address, false, true), m_fileName);
}

INSTANTIATE_TEST_SUITE_P(Stages, RetrieveCancel, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "InBody" : "InHandshake"; });
} // namespace
