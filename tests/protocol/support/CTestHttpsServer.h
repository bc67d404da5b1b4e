#pragma once

#include <condition_variable>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk::test
{

class CTestCertificate;

// An HTTPS server on an ephemeral loopback port, serving on a thread of its
// own with the routes a test registers. It records every request it gets
// and can hold a response body back until told to let go.
class CTestHttpsServer
{
public:
    struct Request
    {
        std::string method;
        std::string target; // path and query exactly as sent
        httplib::Headers headers;
        std::string body; // known once the request has been answered
    };

    explicit CTestHttpsServer(const CTestCertificate& certificate);
    ~CTestHttpsServer();

    CTestHttpsServer(const CTestHttpsServer&) = delete;
    CTestHttpsServer& operator=(const CTestHttpsServer&) = delete;

    // Register routes here before Start().
    httplib::Server& Routes() { return *m_server; }
    void Start();
    // Lets stalled bodies go, then stops serving. Also done by the destructor.
    void Stop();

    int Port() const { return m_port; }
    // "127.0.0.1:<port>"
    std::string HostAndPort() const;
    // "https://127.0.0.1:<port>/<path>"
    std::string Url(const std::string& path) const;

    std::vector<Request> Requests() const;
    std::size_t RequestCount() const;

    // Answers 200 with a body of declaredLength bytes, of which only prefix
    // is sent before the body stalls until ReleaseStalls() or Stop().
    void Stall(httplib::Response& response, const std::string& prefix, std::size_t declaredLength);
    void ReleaseStalls();

private:
    void WaitForRelease();

    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    // Signalled when a request's body has been recorded.
    mutable std::condition_variable m_recorded;
    bool m_releasing = false;
    std::vector<Request> m_requests;
    std::map<const httplib::Request*, std::size_t> m_pending;
};

} // namespace vesk::test
