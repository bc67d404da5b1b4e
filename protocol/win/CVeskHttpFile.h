#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vesk::win
{

class CCurlTransfer;
class CProxyInfo;

// One HTTPS request: opens the connection (directly, through a fixed proxy,
// or through the environment's proxy), sends GET or POST, accepts only
// status 200 and hands the body out in chunks while it arrives. Peer
// certificates and host names are verified; redirects are not followed.
class VESK_EXPORT CVeskHttpFile
{
public:
    // Receives the body of a successful request, chunk by chunk, during
    // Open(). An exception thrown here fails the request and leaves Open().
    class IBodySink
    {
    public:
        virtual ~IBodySink() = default;
        virtual void Write(const char* data, std::size_t size) = 0;
    };

    // The steps a test can make fail, each with the client library's code.
    enum class Step
    {
        ProxyUserName,
        ProxyPassword,
        OpenRequest,
        QueryStatusCode,
        QueryStatusText,
    };
    // Asked at each step; a non-zero result is the error code the step then
    // fails with. Null (the default) for none.
    using FaultHook = int (*)(Step step);

    static constexpr long kDefaultConnectTimeoutMs = 60000;
    static constexpr long kDefaultStallTimeoutSeconds = 60;

    CVeskHttpFile();
    CVeskHttpFile(const CVeskHttpFile&) = delete;
    CVeskHttpFile& operator=(const CVeskHttpFile&) = delete;
    ~CVeskHttpFile();

    // A PEM file of CA certificates trusted on top of the system's, for the
    // following requests; "" for none.
    void SetCABundle(const std::string& path) { m_caBundle = path; }
    // The longest a following request may take as a whole, connection to
    // last body byte; 0 (the default) for no limit beyond the stall time.
    void SetTimeout(long milliseconds) { m_timeoutMs = milliseconds; }

    // One request, named field by field at the call.
    struct SRequest
    {
        const char* agent = nullptr;
        // The host, with ":port" when not the default.
        std::string server = {};
        // The path without the leading "/", and "" or "?...".
        std::string resource = {};
        std::string queryString = {};
        // Sent with POST only: the body, and header lines separated by CR LF.
        std::string postData = {};
        std::string headers = {};
        bool post = false;
        // Chooses the scheme and so the default port.
        bool secure = true;
        // Null for the environment's proxy.
        const CProxyInfo* proxy = nullptr;
    };

    // Sends the request (GET or POST) and returns when the whole body has
    // been given to body; throws CVeskException (logged) on every failure.
    // Bodies are never converted.
    void Open(const SRequest& request, IBodySink& body);
    // The number of body bytes the last successful Open() delivered.
    std::uint64_t GetLength() const { return m_length; }
    void Close() noexcept;

    // Sets the client library up for the whole process. Open() does it on
    // first use; calling it before any worker thread starts is cheaper.
    static void GlobalInitialize();

    // Tests only.
    static void SetFaultHook(FaultHook hook);
    static void SetTimeoutsForTesting(long connectTimeoutMs, long stallTimeoutSeconds);

private:
    void OpenTransfer(const char* agent, const CProxyInfo* proxy);
    void SetProxyCredentials(const CProxyInfo& proxy);
    void PrepareRequest(const std::string& server, const std::string& objectName, bool secure);
    void PrepareVerb(bool post, const std::string& postData, const std::string& headers);
    void CheckStatus(int performResult);

    std::unique_ptr<CCurlTransfer> m_transfer;
    std::string m_caBundle;
    long m_timeoutMs = 0;
    std::uint64_t m_length = 0;
};

} // namespace vesk::win
