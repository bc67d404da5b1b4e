#include "protocol/win/CVeskHttpFile.h"

#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"
#include "protocol/CTransferCancellation.h"
#include "protocol/win/CCurlTransfer.h"
#include "protocol/win/CHttpStatusText.h"
#include "protocol/win/CProxyInfo.h"
#include "protocol/win/CWinSDKErrorMessage.h"

#include <atomic>
#include <cctype>

namespace vesk::win
{
namespace
{
using vesk::common::CVeskException;
using vesk::common::CVeskLogger;
using vesk::common::SeverityError;

constexpr const char* kOpen = "vesk::win::CVeskHttpFile::Open";

std::atomic<CVeskHttpFile::FaultHook> g_faultHook{nullptr};
std::atomic<long> g_connectTimeoutMs{CVeskHttpFile::kDefaultConnectTimeoutMs};
std::atomic<long> g_stallTimeoutSeconds{CVeskHttpFile::kDefaultStallTimeoutSeconds};

// The real result of a step, or the fault a test asked for.
CURLcode Checked(CVeskHttpFile::Step step, CURLcode real)
{
    const CVeskHttpFile::FaultHook hook = g_faultHook.load();
    const int fault = hook != nullptr ? hook(step) : 0;
    return fault != 0 ? static_cast<CURLcode>(fault) : real;
}

std::string TransportText(CURLcode code)
{
    return CWinSDKErrorMessage(static_cast<std::uint32_t>(code),
                               CWinSDKErrorMessage::Source::Transport)
        .GetText();
}

[[noreturn]] void Fail(const char* message, CURLcode code)
{
    CVeskLogger(kOpen, SeverityError).LogEvent("%s", message);
    throw CVeskException(TransportText(code));
}

// The library's text for the failure, with its own account of the details.
[[noreturn]] void ThrowTransportFailure(CURLcode code, const std::string& detail)
{
    std::string text = TransportText(code);
    if (!detail.empty() && detail != text)
        text += " (" + detail + ")";
    throw CVeskException(text);
}

// A host name or address with an optional port and nothing that would change
// what the URL means (user information, a path, a query).
bool IsPlainServerName(const std::string& server)
{
    if (server.empty())
        return false;
    for (unsigned char c : server)
    {
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_' && c != ':' && c != '[' &&
            c != ']')
            return false;
    }
    return true;
}

std::string StripCarriageReturn(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
} // namespace

CVeskHttpFile::CVeskHttpFile() = default;

CVeskHttpFile::~CVeskHttpFile()
{
    Close();
}

void CVeskHttpFile::GlobalInitialize()
{
    CCurlTransfer::GlobalInitialize();
}

void CVeskHttpFile::SetFaultHook(FaultHook hook)
{
    g_faultHook.store(hook);
}

void CVeskHttpFile::SetTimeoutsForTesting(long connectTimeoutMs, long stallTimeoutSeconds)
{
    g_connectTimeoutMs.store(connectTimeoutMs);
    g_stallTimeoutSeconds.store(stallTimeoutSeconds);
}

void CVeskHttpFile::Close() noexcept
{
    m_transfer.reset();
}

void CVeskHttpFile::Open(const SRequest& request, IBodySink& body)
{
    try
    {
        Close();
        m_length = 0;
        if (vesk::common::CTransferCancellation::IsCancelled())
            throw CVeskException(TransportText(CURLE_ABORTED_BY_CALLBACK));
        OpenTransfer(request.agent, request.proxy);
        PrepareRequest(request.server, request.resource + request.queryString, request.secure);
        PrepareVerb(request.post, request.postData, request.headers);
        CheckStatus(m_transfer->Perform(body));
    }
    catch (...)
    {
        CVeskLogger(kOpen, SeverityError).LogException();
        Close();
        throw;
    }
}

void CVeskHttpFile::OpenTransfer(const char* agent, const CProxyInfo* proxy)
{
    m_transfer = std::make_unique<CCurlTransfer>();
    if (!m_transfer->IsValid())
        Fail("m_pServer->OpenRequest() failed", CURLE_FAILED_INIT);
    CURLcode rc = m_transfer->SetOption(CURLOPT_USERAGENT, agent);
    if (rc == CURLE_OK && proxy != nullptr)
    {
        rc = m_transfer->SetOption(CURLOPT_PROXY, proxy->GetProxyName().c_str());
        // The configured proxy serves every host, whatever no_proxy says.
        if (rc == CURLE_OK)
            rc = m_transfer->SetOption(CURLOPT_NOPROXY, "");
    }
    if (rc != CURLE_OK)
        Fail("m_pServer->OpenRequest() failed", rc);
    if (proxy != nullptr && !proxy->GetUserID().empty())
        SetProxyCredentials(*proxy);
}

// Basic credentials, and only with a user ID: a password alone is never sent.
void CVeskHttpFile::SetProxyCredentials(const CProxyInfo& proxy)
{
    CURLcode rc =
        m_transfer->SetOption(CURLOPT_PROXYAUTH, static_cast<unsigned long>(CURLAUTH_BASIC));
    if (rc == CURLE_OK)
        rc = m_transfer->SetOption(CURLOPT_PROXYUSERNAME, proxy.GetUserID().c_str());
    rc = Checked(Step::ProxyUserName, rc);
    if (rc != CURLE_OK)
        Fail("m_pServer->SetOption(INTERNET_OPTION_PROXY_USERNAME) failed", rc);
    if (proxy.GetPassword().empty())
        return;
    rc = Checked(Step::ProxyPassword,
                 m_transfer->SetOption(CURLOPT_PROXYPASSWORD, proxy.GetPassword().c_str()));
    if (rc != CURLE_OK)
        Fail("m_pServer->SetOption(INTERNET_OPTION_PROXY_PASSWORD) failed", rc);
}

void CVeskHttpFile::PrepareRequest(const std::string& server, const std::string& objectName,
                                   bool secure)
{
    // The secure flag alone chooses the scheme and so the default port; a
    // port written in the server name wins.
    const std::string url =
        std::string(secure ? "https" : "http") + "://" + server + "/" + objectName;
    CURLcode rc = IsPlainServerName(server) ? m_transfer->SetURL(url) : CURLE_URL_MALFORMAT;
    const auto set = [&](CURLoption option, auto value)
    {
        if (rc == CURLE_OK)
            rc = m_transfer->SetOption(option, value);
    };
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    // HTTP/1.1 answers carry the server's own reason phrase.
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, g_connectTimeoutMs.load());
    // Less than one byte a second for the whole stall time: no byte moved.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, g_stallTimeoutSeconds.load());
    if (m_timeoutMs > 0)
        set(CURLOPT_TIMEOUT_MS, m_timeoutMs);
    set(CURLOPT_BUFFERSIZE, 64L * 1024);
    if (rc == CURLE_OK)
        rc = m_transfer->UseSharedTrust(m_caBundle);
    if (rc != CURLE_OK)
        Fail("m_pServer->OpenRequest() failed", rc);
}

void CVeskHttpFile::PrepareVerb(bool post, const std::string& postData, const std::string& headers)
{
    CURLcode rc = CURLE_OK;
    if (post)
    {
        rc = m_transfer->SetOption(CURLOPT_POST, 1L);
        if (rc == CURLE_OK)
            rc = m_transfer->SetOption(CURLOPT_POSTFIELDSIZE_LARGE,
                                       static_cast<curl_off_t>(postData.size()));
        if (rc == CURLE_OK)
            rc = m_transfer->SetOption(CURLOPT_POSTFIELDS, postData.c_str());
        std::size_t start = 0;
        while (rc == CURLE_OK && start < headers.size())
        {
            std::size_t end = headers.find('\n', start);
            if (end == std::string::npos)
                end = headers.size();
            const std::string line = StripCarriageReturn(headers.substr(start, end - start));
            if (!line.empty() && !m_transfer->AddHeader(line))
                rc = CURLE_OUT_OF_MEMORY;
            start = end + 1;
        }
        // The body goes out at once, without waiting for a "100 Continue".
        if (rc == CURLE_OK && !m_transfer->AddHeader("Expect:"))
            rc = CURLE_OUT_OF_MEMORY;
        if (rc == CURLE_OK)
            rc = m_transfer->ApplyHeaders();
    }
    else
    {
        rc = m_transfer->SetOption(CURLOPT_HTTPGET, 1L);
    }
    rc = Checked(Step::OpenRequest, rc);
    if (rc != CURLE_OK)
        Fail("m_pServer->OpenRequest() failed", rc);
}

void CVeskHttpFile::CheckStatus(int performResult)
{
    const CURLcode result = static_cast<CURLcode>(performResult);
    long code = 0;
    const CURLcode info = Checked(Step::QueryStatusCode, m_transfer->GetStatusCode(code));
    // A final answer other than 200 is reported as such, also when the
    // transfer was stopped because of it.
    const bool refused = info == CURLE_OK && code >= 200 && code != 200;
    if (result != CURLE_OK && !refused)
        ThrowTransportFailure(result, m_transfer->GetErrorDetail());
    if (info != CURLE_OK || code == 0)
        Fail("m_pFile->QueryInfoStatusCode() failed",
             info != CURLE_OK ? info : CURLE_WEIRD_SERVER_REPLY);
    if (code == 200)
    {
        m_length = m_transfer->GetBodyLength();
        return;
    }
    std::string text;
    const CURLcode textResult =
        Checked(Step::QueryStatusText,
                m_transfer->GetStatusText(code, text) ? CURLE_OK : CURLE_WEIRD_SERVER_REPLY);
    if (textResult != CURLE_OK)
        Fail("m_pFile->QueryInfo(HTTP_QUERY_STATUS_TEXT) failed", textResult);
    CVeskLogger(kOpen, SeverityError)
        .LogEvent("HTTP status code %d: %s", static_cast<int>(code), text.c_str());
    throw CVeskException("HTTP Status Message: %s", CHttpStatusText::Get(code));
}

} // namespace vesk::win
