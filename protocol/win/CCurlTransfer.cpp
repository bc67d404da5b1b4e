#include "protocol/win/CCurlTransfer.h"

#include "protocol/CTransferCancellation.h"
#include "protocol/win/CTrustStore.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace vesk::win
{
namespace
{
// The longest wait for network activity between two looks at the
// cancellation switch.
constexpr int kPollIntervalMs = 50;

bool IsEndOfHeaders(const std::string& line)
{
    return line == "\r\n" || line == "\n";
}

std::string TrimLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Why a CA bundle could not be loaded: the system's reason when the file
// cannot be read, the TLS library's when its contents are no use.
std::string BundleFailureReason(const std::string& path, unsigned long tlsError)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    int systemError = file == nullptr ? errno : 0;
    if (file != nullptr)
    {
        if (std::fgetc(file) == EOF && std::ferror(file))
            systemError = errno;
        std::fclose(file);
    }
    if (systemError != 0)
        return std::strerror(systemError);
    const char* reason = tlsError != 0 ? ::ERR_reason_error_string(tlsError) : nullptr;
    return reason != nullptr ? reason : "no certificate in it";
}

// "HTTP/1.1 302 Found": the code and the reason phrase, which may be empty.
bool ParseStatusLine(const std::string& line, long& code, std::string& text)
{
    if (line.compare(0, 5, "HTTP/") != 0)
        return false;
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || line.size() < space + 4)
        return false;
    long value = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return false;
        value = value * 10 + (line[i] - '0');
    }
    code = value;
    const std::size_t reason = space + 4;
    text = TrimLineEnd(line.size() > reason && line[reason] == ' ' ? line.substr(reason + 1) : "");
    return true;
}
} // namespace

void CCurlTransfer::GlobalInitialize()
{
    static std::once_flag once;
    std::call_once(once, [] { ::curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CCurlTransfer::CCurlTransfer()
{
    GlobalInitialize();
    m_easy.reset(::curl_easy_init());
    m_multi.reset(::curl_multi_init());
}

CCurlTransfer::~CCurlTransfer() = default;

CURLcode CCurlTransfer::SetURL(const std::string& url)
{
    m_url.reset(::curl_url());
    if (!m_url)
        return CURLE_OUT_OF_MEMORY;
    if (::curl_url_set(m_url.get(), CURLUPART_URL, url.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK)
        return CURLE_URL_MALFORMAT;
    return SetOption(CURLOPT_CURLU, m_url.get());
}

bool CCurlTransfer::AddHeader(const std::string& line)
{
    curl_slist* list = ::curl_slist_append(m_headers.get(), line.c_str());
    if (list == nullptr)
        return false;
    m_headers.release();
    m_headers.reset(list);
    return true;
}

CURLcode CCurlTransfer::ApplyHeaders()
{
    return SetOption(CURLOPT_HTTPHEADER, m_headers.get());
}

CURLcode CCurlTransfer::TrustExtraCertificates(const std::string& path)
{
    m_extraCertificates = path;
    CURLcode rc = SetOption(CURLOPT_SSL_CTX_FUNCTION, &CCurlTransfer::OnSslContext);
    if (rc == CURLE_OK)
        rc = SetOption(CURLOPT_SSL_CTX_DATA, static_cast<void*>(this));
    return rc;
}

CURLcode CCurlTransfer::Perform(IBodySink& sink)
{
    m_sink = &sink;
    CURLcode rc = InstallCallbacks();
    if (rc == CURLE_OK)
        rc = RunMulti();
    m_sink = nullptr;
    if (m_sinkFailure)
        std::rethrow_exception(m_sinkFailure);
    return rc;
}

CURLcode CCurlTransfer::GetStatusCode(long& code)
{
    code = 0;
    CURLcode rc = ::curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &code);
    if (rc == CURLE_OK && code == 0)
        rc = ::curl_easy_getinfo(m_easy.get(), CURLINFO_HTTP_CONNECTCODE, &code);
    return rc;
}

bool CCurlTransfer::GetStatusText(long code, std::string& text) const
{
    if (code == 0 || code != m_statusLineCode)
        return false;
    text = m_statusLineText;
    return true;
}

CURLcode CCurlTransfer::InstallCallbacks()
{
    void* self = static_cast<void*>(this);
    CURLcode rc = CURLE_OK;
    const auto set = [&](CURLoption option, auto value)
    {
        if (rc == CURLE_OK)
            rc = SetOption(option, value);
    };
    set(CURLOPT_ERRORBUFFER, m_errorBuffer);
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, self);
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, self);
    set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
    set(CURLOPT_XFERINFODATA, self);
    set(CURLOPT_NOPROGRESS, 0L);
    return rc;
}

CURLcode CCurlTransfer::RunMulti()
{
    if (::curl_multi_add_handle(m_multi.get(), m_easy.get()) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_FAILED_INIT;
    for (;;)
    {
        if (vesk::common::CTransferCancellation::IsCancelled())
        {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        CURLMcode mc = ::curl_multi_perform(m_multi.get(), &running);
        if (mc == CURLM_OK && running == 0)
        {
            int left = 0;
            while (CURLMsg* message = ::curl_multi_info_read(m_multi.get(), &left))
            {
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
            }
            break;
        }
        if (mc == CURLM_OK)
            mc = ::curl_multi_poll(m_multi.get(), nullptr, 0, kPollIntervalMs, nullptr);
        if (mc != CURLM_OK)
        {
            result = mc == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
            break;
        }
    }
    ::curl_multi_remove_handle(m_multi.get(), m_easy.get());
    return result;
}

std::size_t CCurlTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    try
    {
        return static_cast<CCurlTransfer*>(self)->ReadHeader(std::string(data, size * count));
    }
    catch (...)
    {
        return 0;
    }
}

std::size_t CCurlTransfer::ReadHeader(const std::string& line)
{
    if (ParseStatusLine(line, m_statusLineCode, m_statusLineText))
        return line.size();
    // A final answer other than 200 fails the request: its body is not read.
    if (IsEndOfHeaders(line) && m_statusLineCode >= 200 && m_statusLineCode != 200)
        return 0;
    return line.size();
}

std::size_t CCurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self)
{
    return static_cast<CCurlTransfer*>(self)->ReadBody(data, size * count);
}

std::size_t CCurlTransfer::ReadBody(const char* data, std::size_t size)
{
    if (size == 0)
        return 0;
    try
    {
        m_sink->Write(data, size);
        m_bodyLength += size;
        return size;
    }
    catch (...)
    {
        m_sinkFailure = std::current_exception();
        return 0;
    }
}

int CCurlTransfer::OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return vesk::common::CTransferCancellation::IsCancelled() ? 1 : 0;
}

void CCurlTransfer::StoreDeleter::operator()(X509_STORE* store) const
{
    ::X509_STORE_free(store);
}

CURLcode CCurlTransfer::UseSharedTrust(const std::string& extraPath)
{
    m_sharedTrust.reset(CTrustStore::Acquire(extraPath));
    if (!m_sharedTrust)
        return extraPath.empty() ? CURLE_OK : TrustExtraCertificates(extraPath);
    // libcurl reads no bundle of its own; the shared store takes the place
    // of the empty one.
    CURLcode rc = SetOption(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
    if (rc == CURLE_OK)
        rc = SetOption(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    if (rc == CURLE_OK)
        rc = SetOption(CURLOPT_SSL_CTX_FUNCTION, &CCurlTransfer::OnSharedSslContext);
    if (rc == CURLE_OK)
        rc = SetOption(CURLOPT_SSL_CTX_DATA, static_cast<void*>(this));
    return rc;
}

CURLcode CCurlTransfer::OnSharedSslContext(CURL*, void* context, void* self)
{
    SSL_CTX* ssl = static_cast<SSL_CTX*>(context);
    // The verification flags libcurl put on the context's own store stay in
    // force through the context's parameters.
    if (const X509_STORE* own = ::SSL_CTX_get_cert_store(ssl))
        ::X509_VERIFY_PARAM_set_flags(
            ::SSL_CTX_get0_param(ssl),
            ::X509_VERIFY_PARAM_get_flags(::X509_STORE_get0_param(const_cast<X509_STORE*>(own))));
    ::SSL_CTX_set1_cert_store(ssl, static_cast<CCurlTransfer*>(self)->m_sharedTrust.get());
    return CURLE_OK;
}

CURLcode CCurlTransfer::OnSslContext(CURL*, void* context, void* self)
{
    CCurlTransfer& transfer = *static_cast<CCurlTransfer*>(self);
    const std::string& path = transfer.m_extraCertificates;
    X509_STORE* store = ::SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
    if (store != nullptr && ::X509_STORE_load_file(store, path.c_str()) == 1)
        return CURLE_OK;
    try
    {
        transfer.m_certificateFailure = "CA bundle \"" + path + "\" cannot be used: " +
                                        BundleFailureReason(path, ::ERR_peek_last_error());
    }
    catch (...)
    {
        // Out of memory: the failure goes without its details.
    }
    ::ERR_clear_error();
    return CURLE_SSL_CACERT_BADFILE;
}

} // namespace vesk::win
