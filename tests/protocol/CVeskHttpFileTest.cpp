#include "protocol/win/CVeskHttpFile.h"

#include "diagnostics/CVeskException.h"
#include "protocol/support/CTestHttpsServer.h"
#include "protocol/support/CTestLog.h"
#include "protocol/support/CTestTrust.h"
#include "protocol/win/CHttpStatusText.h"
#include "protocol/win/CProxyInfo.h"
#include "protocol/win/CWinSDKErrorMessage.h"
#include "support/CTestEnvironment.h"

#include <cerrno>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using vesk::test::CTestEnvironment;
using vesk::test::CTestHttpsServer;
using vesk::test::CTestLog;
using vesk::test::CTestTrust;
using vesk::win::CHttpStatusText;
using vesk::win::CProxyInfo;
using vesk::win::CVeskHttpFile;
using vesk::win::CWinSDKErrorMessage;

namespace
{
constexpr std::uint32_t kOutOfMemory = 27; // the client library's "out of memory" code

class CCountingSink : public CVeskHttpFile::IBodySink
{
public:
    void Write(const char*, std::size_t size) override { m_bytes += size; }
    std::size_t m_bytes = 0;
};

CVeskHttpFile::Step g_failingStep;

int FailOneStep(CVeskHttpFile::Step step)
{
    return step == g_failingStep ? static_cast<int>(kOutOfMemory) : 0;
}

struct SFaultCase
{
    CVeskHttpFile::Step step;
    const char* path; // the server's answer the step comes after
    const char* logged;
};

class HttpFileFault : public testing::TestWithParam<SFaultCase>
{
protected:
    void SetUp() override { CTestLog::Clear(); }
    void TearDown() override { CVeskHttpFile::SetFaultHook(nullptr); }
};

TEST_P(HttpFileFault, LogsTheStepAndThrowsTheLibraryText)
{
    const SFaultCase& c = GetParam();
    CTestHttpsServer server(CTestTrust::Instance().Trusted());
    server.Routes().Get("/ok", [](const httplib::Request&, httplib::Response& response)
                        { response.set_content("body", "text/plain"); });
    server.Start();
    // A proxy is named so that the credential steps run; they fail before
    // anything is sent.
    const bool viaProxy = c.step == CVeskHttpFile::Step::ProxyUserName ||
                          c.step == CVeskHttpFile::Step::ProxyPassword;
    const CProxyInfo proxy("127.0.0.1", "1", "user", "password");
    g_failingStep = c.step;
    CVeskHttpFile::SetFaultHook(&FailOneStep);

    CVeskHttpFile file;
    file.SetCABundle(CTestEnvironment::ProgramDir() + "/" + CTestTrust::BundleName());
    CCountingSink sink;
    const std::string expected =
        CWinSDKErrorMessage(kOutOfMemory, CWinSDKErrorMessage::Source::Transport).GetText();
    try
    {
        file.Open({.agent = "Vesk",
                   .server = server.HostAndPort(),
                   .resource = c.path,
                   .proxy = viaProxy ? &proxy : nullptr},
                  sink);
        ADD_FAILURE() << "Open did not throw";
    }
    catch (const vesk::common::CVeskException& e)
    {
        EXPECT_EQ(e.what(), expected);
    }
    // The step's own line, then the failure once more from the catch-all.
    const std::string prefix = "Error <vesk::win::CVeskHttpFile::Open()>: ";
    const std::string log = CTestLog::Text();
    const std::size_t stepLine = log.find(prefix + c.logged + "\n");
    ASSERT_NE(stepLine, std::string::npos) << log;
    EXPECT_NE(log.find(prefix + expected + "\n", stepLine), std::string::npos) << log;
}

std::string StepName(const testing::TestParamInfo<SFaultCase>& info)
{
    const char* names[] = {"ProxyUserName", "ProxyPassword", "OpenRequest", "QueryStatusCode",
                           "QueryStatusText"};
    return names[static_cast<int>(info.param.step)];
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HttpFileFault,
    testing::Values(SFaultCase{CVeskHttpFile::Step::ProxyUserName, "ok",
                               "m_pServer->SetOption(INTERNET_OPTION_PROXY_USERNAME) failed"},
                    SFaultCase{CVeskHttpFile::Step::ProxyPassword, "ok",
                               "m_pServer->SetOption(INTERNET_OPTION_PROXY_PASSWORD) failed"},
                    SFaultCase{CVeskHttpFile::Step::OpenRequest, "ok",
                               "m_pServer->OpenRequest() failed"},
                    SFaultCase{CVeskHttpFile::Step::QueryStatusCode, "ok",
                               "m_pFile->QueryInfoStatusCode() failed"},
                    SFaultCase{CVeskHttpFile::Step::QueryStatusText, "missing",
                               "m_pFile->QueryInfo(HTTP_QUERY_STATUS_TEXT) failed"}),
    StepName);

// The error names the bundle and says what is wrong with it.
TEST(HttpFile, AnUnusableCABundleFailsTheRequestAndIsNamed)
{
    CTestHttpsServer server(CTestTrust::Instance().Trusted());
    server.Start();
    const std::string folder = CTestEnvironment::Root() + "/bundles";
    std::filesystem::create_directories(folder + "/a-folder.pem");
    CTestEnvironment::WriteFile(folder + "/no-certificate.pem", "not a certificate\n");
    const std::pair<std::string, std::string> cases[] = {
        {folder + "/no-such-bundle.pem", "No such file or directory"},
        {folder + "/a-folder.pem", "Is a directory"},
        {folder + "/no-certificate.pem", "no certificate"},
    };
    for (const auto& [bundle, reason] : cases)
    {
        CVeskHttpFile file;
        file.SetCABundle(bundle);
        CCountingSink sink;
        try
        {
            file.Open({.agent = "Vesk", .server = server.HostAndPort(), .resource = "ok"}, sink);
            ADD_FAILURE() << "Open did not throw for " << bundle;
        }
        catch (const vesk::common::CVeskException& e)
        {
            EXPECT_THAT(e.what(), testing::StartsWith("Problem with the SSL CA cert"));
            EXPECT_THAT(e.what(),
                        testing::HasSubstr("CA bundle \"" + bundle + "\" cannot be used: "));
            EXPECT_THAT(e.what(), testing::ContainsRegex(reason)) << e.what();
        }
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(HttpStatusText, TableAndFallback)
{
    EXPECT_STREQ(CHttpStatusText::Get(200), "The request completed successfully.");
    EXPECT_STREQ(CHttpStatusText::Get(204), "The server has fulfilled the request, but there is "
                                            "no new information to send back. ");
    EXPECT_STREQ(CHttpStatusText::Get(414),
                 "he server is refusing to service the request because the request URI (Uniform "
                 "Resource Identifier) is longer than the server is willing to interpret. ");
    EXPECT_STREQ(CHttpStatusText::Get(449), "The request should be retried after doing the "
                                            "appropriate action. ");
    EXPECT_STREQ(CHttpStatusText::Get(505), "The server does not support, or refuses to support, "
                                            "the HTTP protocol version that was used in the "
                                            "request message.");
    for (long code : {-1L, 0L, 99L, 207L, 306L, 416L, 506L, 100000L})
        EXPECT_STREQ(CHttpStatusText::Get(code),
                     "Unable to communicate with the Larkmoor Zerazori server")
            << code;
}

TEST(WinSDKErrorMessage, TextsOfTheSystemAndTheTransport)
{
    using Source = CWinSDKErrorMessage::Source;
    EXPECT_STREQ(CWinSDKErrorMessage(7, Source::Transport), "Couldn't connect to server");
    EXPECT_STREQ(CWinSDKErrorMessage(ENOENT), "No such file or directory");
    EXPECT_STREQ(CWinSDKErrorMessage(99999), "Unknown error 99999");
    errno = EACCES;
    EXPECT_STREQ(CWinSDKErrorMessage(), "Permission denied");
}
} // namespace
