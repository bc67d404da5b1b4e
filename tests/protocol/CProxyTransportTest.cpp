#include "config/CConfiguration.h"
#include "diagnostics/CVeskException.h"
#include "protocol/CInternetAddress.h"
#include "protocol/support/CScriptedPeer.h"
#include "protocol/support/CTestAgent.h"
#include "protocol/support/CTestHttpsServer.h"
#include "protocol/support/CTestLog.h"
#include "protocol/support/CTestTrust.h"
#include "protocol/support/CTinyproxy.h"
#include "support/CTestEnvironment.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using vesk::common::CConfiguration;
using vesk::common::CInternetAddress;
using vesk::test::CScriptedPeer;
using vesk::test::CTestAgent;
using vesk::test::CTestEnvironment;
using vesk::test::CTestHttpsServer;
using vesk::test::CTestLog;
using vesk::test::CTestTrust;
using vesk::test::CTinyproxy;

namespace
{
constexpr const char* kProxyRefusal = "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                      "Proxy-Authenticate: Basic realm=\"test\"\r\n"
                                      "Content-Length: 0\r\n\r\n";
constexpr const char* kRefusalText = "HTTP Status Message: Proxy authentication required. ";

void ClearProxyEnvironment()
{
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY"})
        ::unsetenv(name);
}

class ProxyRetrieve : public testing::Test
{
protected:
    ProxyRetrieve() : m_server(CTestTrust::Instance().Trusted())
    {
        m_server.Routes().Get("/echo", [](const httplib::Request&, httplib::Response& response)
                              { response.set_content("hello", "text/plain"); });
    }

    void SetUp() override
    {
        ClearProxyEnvironment();
        CTestLog::Clear();
        m_server.Start();
    }

    void TearDown() override
    {
        CConfiguration::Instance().UserSettings().SetUseProxy(false);
        ClearProxyEnvironment();
    }

    static void UseProxy(int port, const std::string& user, const std::string& password)
    {
        CConfiguration& config = CConfiguration::Instance();
        config.UserSettings().SetProxyAddress("127.0.0.1");
        config.UserSettings().SetProxyPort(std::to_string(port));
        config.UserSettings().SetProxyUserID(user);
        config.UserSettings().SetProxyPassword(password);
        config.UserSettings().SetUseProxy(true);
    }

    // The body fetched, or "failed: " and the exception's text.
    std::string Fetch()
    {
        CInternetAddress address(m_server.Url("echo"));
        try
        {
            const std::string name = m_agent.Retrieve(address, false, true);
            return CTestEnvironment::ReadFile(name);
        }
        catch (const vesk::common::CVeskException& e)
        {
            return std::string("failed: ") + e.what();
        }
    }

    std::string Tunnel() const { return "CONNECT " + m_server.HostAndPort() + " HTTP/1.1"; }

    CTestAgent m_agent{CTestEnvironment::Root() + "/response.dat"};
    CTestHttpsServer m_server;
};

TEST_F(ProxyRetrieve, ThroughTheConfiguredProxyWhateverNoProxySays)
{
    CTinyproxy proxy(CTestEnvironment::Root());
    UseProxy(proxy.Port(), "", "");
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);

    EXPECT_EQ(Fetch(), "hello");
    EXPECT_THAT(proxy.Log(), HasSubstr(Tunnel()));
}

TEST_F(ProxyRetrieve, BasicCredentialsOfTheConfiguration)
{
    CTinyproxy proxy(CTestEnvironment::Root(), "alice", "Open-Sesame");
    // This proxy answers wrong credentials with 401, missing ones with 407.
    const struct
    {
        const char* user;
        const char* password;
        std::string result;
        const char* logged;
    } cases[] = {
        {"alice", "Open-Sesame", "hello", nullptr},
        {"alice", "Wrong-Sesame",
         "failed: HTTP Status Message: The requested resource requires user authentication.",
         "HTTP status code 401: Unauthorized\n"},
        // A password alone is never sent.
        {"", "Open-Sesame", std::string("failed: ") + kRefusalText,
         "HTTP status code 407: Proxy Authentication Required\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        CTestLog::Clear();
        UseProxy(proxy.Port(), c.user, c.password);
        EXPECT_EQ(Fetch(), c.result);
        const std::string log = CTestLog::Text();
        EXPECT_THAT(log, Not(HasSubstr("Sesame")));
        if (c.logged != nullptr)
        {
            EXPECT_THAT(log, HasSubstr(c.logged));
        }
    }
    EXPECT_THAT(proxy.Log(), HasSubstr(Tunnel()));
}

TEST_F(ProxyRetrieve, CredentialsGoOutOnlyWithAUserId)
{
    const CScriptedPeer proxy(kProxyRefusal);
    const struct
    {
        const char* user;
        const char* password;
        const char* authorization;
    } cases[] = {
        {"", "pw", nullptr},
        {"bob", "pw", "Proxy-Authorization: Basic Ym9iOnB3\r\n"},
        {"bob", "", "Proxy-Authorization: Basic Ym9iOg==\r\n"},
    };
    for (const auto& c : cases)
    {
        UseProxy(proxy.Port(), c.user, c.password);
        EXPECT_EQ(Fetch(), std::string("failed: ") + kRefusalText);
    }
    const std::vector<std::string> heads = proxy.Heads();
    ASSERT_EQ(heads.size(), 3u);
    for (std::size_t i = 0; i < heads.size(); ++i)
    {
        SCOPED_TRACE(heads[i]);
        EXPECT_THAT(heads[i], StartsWith(Tunnel() + "\r\n"));
        if (cases[i].authorization == nullptr)
        {
            EXPECT_THAT(heads[i], Not(HasSubstr("Proxy-Authorization")));
        }
        else
        {
            EXPECT_THAT(heads[i], HasSubstr(cases[i].authorization));
        }
    }
}

TEST_F(ProxyRetrieve, EnvironmentProxyWhenNoneIsConfigured)
{
    const CScriptedPeer proxy(kProxyRefusal);
    ::setenv("https_proxy", ("http://127.0.0.1:" + proxy.PortText()).c_str(), 1);
    EXPECT_EQ(Fetch(), std::string("failed: ") + kRefusalText);
    ASSERT_EQ(proxy.Heads().size(), 1u);
    EXPECT_THAT(proxy.Heads()[0], StartsWith(Tunnel() + "\r\n"));

    ::setenv("no_proxy", "127.0.0.1", 1);
    EXPECT_EQ(Fetch(), "hello");
    EXPECT_EQ(proxy.Heads().size(), 1u);
}
} // namespace
