#include "protocol/support/CTestHttpsServer.h"

#include "protocol/support/CTestCertificate.h"

#include <chrono>
#include <stdexcept>

namespace vesk::test
{

CTestHttpsServer::CTestHttpsServer(const CTestCertificate& certificate)
    : m_server(std::make_unique<httplib::SSLServer>(certificate.CertificatePath().c_str(),
                                                    certificate.KeyPath().c_str()))
{
    if (!m_server->is_valid())
        throw std::runtime_error("test server: certificate or key not usable");
    // Answers go out at once, not behind the client's delayed ACK.
    m_server->set_tcp_nodelay(true);
    m_server->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response&)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending[&request] = m_requests.size();
            m_requests.push_back({request.method, request.target, request.headers, ""});
            return httplib::Server::HandlerResponse::Unhandled;
        });
    // The body has been read by the time the answer is logged.
    m_server->set_logger(
        [this](const httplib::Request& request, const httplib::Response&)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_pending.find(&request);
            if (it == m_pending.end())
                return;
            m_requests[it->second].body = request.body;
            m_pending.erase(it);
            m_recorded.notify_all();
        });
}

CTestHttpsServer::~CTestHttpsServer()
{
    Stop();
}

void CTestHttpsServer::Start()
{
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test server: cannot bind a loopback port");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CTestHttpsServer::Stop()
{
    ReleaseStalls();
    if (m_thread.joinable())
    {
        m_server->stop();
        m_thread.join();
    }
}

std::string CTestHttpsServer::HostAndPort() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

std::string CTestHttpsServer::Url(const std::string& path) const
{
    return "https://" + HostAndPort() + "/" + path;
}

std::vector<CTestHttpsServer::Request> CTestHttpsServer::Requests() const
{
    // The server records a body after it has sent its answer, so the client
    // may have the answer first: give the recording a moment (a request that
    // is still stalled keeps its body empty).
    std::unique_lock<std::mutex> lock(m_mutex);
    m_recorded.wait_for(lock, std::chrono::seconds(2), [this] { return m_pending.empty(); });
    return m_requests;
}

std::size_t CTestHttpsServer::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void CTestHttpsServer::Stall(httplib::Response& response, const std::string& prefix,
                             std::size_t declaredLength)
{
    response.set_content_provider(
        declaredLength, "text/xml",
        [this, prefix](std::size_t offset, std::size_t, httplib::DataSink& sink)
        {
            if (offset == 0 && !prefix.empty())
                sink.write(prefix.data(), prefix.size());
            // Give up the connection once let go.
            WaitForRelease();
            return false;
        });
}

void CTestHttpsServer::ReleaseStalls()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_releasing = true;
    }
    m_released.notify_all();
}

void CTestHttpsServer::WaitForRelease()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_released.wait(lock, [this] { return m_releasing; });
}

} // namespace vesk::test
