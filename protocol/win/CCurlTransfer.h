#pragma once

#include "protocol/win/CVeskHttpFile.h"

#include <cstdint>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <openssl/types.h>
#include <string>

namespace vesk::win
{

// One libcurl request on a handle of its own, run on a multi handle of its
// own so that the wait for the network is cut short when transfers are
// cancelled. It records the status line of the response, hands the body on
// in chunks, and stops the transfer as soon as the headers of a final answer
// other than 200 are in, so that no error body is read.
class CCurlTransfer
{
public:
    using IBodySink = CVeskHttpFile::IBodySink;

    // Once per process, before the first handle; safe from any thread.
    static void GlobalInitialize();

    CCurlTransfer();
    CCurlTransfer(const CCurlTransfer&) = delete;
    CCurlTransfer& operator=(const CCurlTransfer&) = delete;
    ~CCurlTransfer();

    // False when libcurl could not make a handle.
    bool IsValid() const { return m_easy != nullptr && m_multi != nullptr; }

    // curl_easy_setopt on the handle.
    template <typename T> CURLcode SetOption(CURLoption option, T value)
    {
        return ::curl_easy_setopt(m_easy.get(), option, value);
    }
    // Parses the URL, keeping its path as written, and makes it the target.
    CURLcode SetURL(const std::string& url);
    // Appends one request header line; false when out of memory.
    bool AddHeader(const std::string& line);
    // Installs the added header lines on the handle.
    CURLcode ApplyHeaders();
    // Trusts the CA certificates of a PEM file on top of the system's.
    CURLcode TrustExtraCertificates(const std::string& path);
    // Trusts the system's certificates and those of the PEM file (none when
    // empty) through the store the transfers share, which saves reading the
    // system's bundle for every transfer; as above when that store cannot be
    // had.
    CURLcode UseSharedTrust(const std::string& extraPath);

    // Runs the request to its end. An exception thrown by the sink stops the
    // transfer and is thrown on from here.
    CURLcode Perform(IBodySink& sink);

    // The status code of the final answer (of the proxy's answer to the
    // tunnel request when there was no other); 0 when none came.
    CURLcode GetStatusCode(long& code);
    // The reason phrase of the last status line received, if it has the code.
    bool GetStatusText(long code, std::string& text) const;
    std::uint64_t GetBodyLength() const { return m_bodyLength; }
    // libcurl's own description of the last failure (for an extra CA
    // bundle that could not be loaded, the file and why), or "".
    const char* GetErrorDetail() const
    {
        return m_certificateFailure.empty() ? m_errorBuffer : m_certificateFailure.c_str();
    }

private:
    struct EasyDeleter
    {
        void operator()(CURL* handle) const { ::curl_easy_cleanup(handle); }
    };
    struct MultiDeleter
    {
        void operator()(CURLM* handle) const { ::curl_multi_cleanup(handle); }
    };
    struct UrlDeleter
    {
        void operator()(CURLU* url) const { ::curl_url_cleanup(url); }
    };
    struct ListDeleter
    {
        void operator()(curl_slist* list) const { ::curl_slist_free_all(list); }
    };
    struct StoreDeleter
    {
        void operator()(X509_STORE* store) const;
    };

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static CURLcode OnSslContext(CURL* handle, void* context, void* self);
    static CURLcode OnSharedSslContext(CURL* handle, void* context, void* self);

    std::size_t ReadHeader(const std::string& line);
    std::size_t ReadBody(const char* data, std::size_t size);
    CURLcode InstallCallbacks();
    CURLcode RunMulti();

    std::unique_ptr<CURL, EasyDeleter> m_easy;
    std::unique_ptr<CURLM, MultiDeleter> m_multi;
    std::unique_ptr<CURLU, UrlDeleter> m_url;
    std::unique_ptr<curl_slist, ListDeleter> m_headers;
    IBodySink* m_sink = nullptr;
    std::exception_ptr m_sinkFailure;
    std::string m_extraCertificates;
    std::unique_ptr<X509_STORE, StoreDeleter> m_sharedTrust;
    std::string m_certificateFailure;
    long m_statusLineCode = 0;
    std::string m_statusLineText;
    std::uint64_t m_bodyLength = 0;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

} // namespace vesk::win
