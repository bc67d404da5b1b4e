#include "alert-service/CAlertService.h"

#include "alert-service/CAdminPage.h"
#include "alert-service/CCatalogueReader.h"
#include "alert-service/CFaultApplier.h"
#include "alert-service/CLegacyStateFile.h"
#include "alert-service/CResponseWriter.h"
#include "alert-service/CServiceLog.h"
#include "alert-service/CServicePages.h"
#include "alert-service/CWideBacklogServer.h"

#include <httplib.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace vesk::service
{
namespace
{
bool IsLoopback(const std::string& address)
{
    return address == "::1" || address == "localhost" || address.rfind("127.", 0) == 0;
}
// How long a connection may take to start TLS and to send each piece of its
// request. The same bound keeps a client that connects and says nothing
// from holding a serving thread for longer.
constexpr int kHandshakeSeconds = 3;
// Serving threads: each connection holds one from the handshake to the end
// of its answer, so this many slow or silent clients at once are needed to
// make others wait, and then only for the handshake time.
constexpr size_t kServingThreads = 64;

constexpr const char* kPrivateSchema = "private";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A schema name no other service (or test process) on the database uses.
std::string PrivateSchemaName()
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    return "vesk_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
           std::to_string(random() % 1000000);
}

std::string RequestedSchema(const CServiceOptions& options)
{
    return options.databaseSchema.empty() ? Environment("VESK_ALERT_SERVICE_SCHEMA")
                                          : options.databaseSchema;
}

CServiceClock SystemClockUnless(CServiceClock clock)
{
    if (clock)
        return clock;
    return [] { return std::time(nullptr); };
}

// A Host header fit to be written into pages and addresses.
bool IsPlainHost(const std::string& host)
{
    if (host.empty() || host.size() > 255)
        return false;
    for (const char c : host)
    {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' ||
                             c == '[' || c == ']';
        if (!allowed)
            return false;
    }
    return true;
}

void ConfigureServer(httplib::Server& server, CServiceMetrics& metrics)
{
    // Address reuse for quick restarts, but no port sharing between two
    // services (the library's default would allow that).
    server.set_socket_options(
        [](int socket)
        {
            int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            // A connection that sends nothing is not handed to a serving
            // thread until it does (or the kernel gives up waiting).
            int seconds = kHandshakeSeconds;
            ::setsockopt(socket, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
        });
    // The library owns (and deletes) the queue it is handed.
    server.new_task_queue = [] { return new httplib::ThreadPool(kServingThreads); };
    // Small answers go out at once: with Nagle's algorithm the answer waits
    // behind the session tickets until the client's delayed ACK (40 ms).
    server.set_tcp_nodelay(true);
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(kHandshakeSeconds);
    server.set_payload_max_length(256 * 1024);
    server.set_exception_handler(
        [&metrics](const httplib::Request& request, httplib::Response& response,
                   std::exception_ptr error)
        {
            metrics.CountFailure();
            std::string text = "internal error";
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                text += std::string(": ") + e.what();
            }
            catch (...)
            {
            }
            CServiceLog::Write("error", "request-failed",
                               {{"path", request.path}, {"reason", text}});
            response.status = 500;
            response.set_content(text + "\n", "text/plain; charset=UTF-8");
        });
}
} // namespace

CAlertService::CAlertService(CServiceOptions options)
    : m_options(std::move(options)), m_clock(SystemClockUnless(m_options.clock)),
      m_database(DatabaseAddress(m_options), DatabaseSchema(m_options)),
      m_privateSchema(RequestedSchema(m_options) == kPrivateSchema), m_headlines(m_database),
      m_catalogue(m_headlines), m_registrations(m_database), m_sessions(m_database),
      m_audit(m_database), m_limiter(m_options.rateLimit, m_options.rateWindow),
      m_exchanges(m_catalogue, m_registrations, m_sessions, m_clock),
      m_pages(m_catalogue, m_registrations, m_sessions, m_clock),
      m_admin(CAdminHandler::Parts{m_catalogue, m_registrations, m_sessions, m_faults, m_requests,
                                   m_audit, m_clock}),
      m_stop(std::make_shared<CStopSignal>())
{
    for (const std::string& spec : m_options.faults)
        m_faults.Add(CFault::Parse(spec));
}

CAlertService::~CAlertService()
{
    Stop();
    m_database.Close();
    if (m_privateSchema)
    {
        try
        {
            m_database.DropSchema();
        }
        catch (const std::exception&)
        {
            // The schema stays behind; a private schema harms no one.
        }
    }
}

std::string CAlertService::DatabaseAddress(const CServiceOptions& options)
{
    if (!options.database.empty())
        return options.database;
    if (!options.statePath.empty())
        return "sqlite:" + options.statePath;
    return Environment("VESK_ALERT_SERVICE_DATABASE");
}

std::string CAlertService::DatabaseSchema(const CServiceOptions& options)
{
    std::string schema = RequestedSchema(options);
    if (schema != kPrivateSchema)
        return schema;
    // One name per service object, kept for its whole life.
    return PrivateSchemaName();
}

void CAlertService::Start(int port)
{
    if (m_server)
        throw std::runtime_error("the alert service is already running");
    if (!m_options.cataloguePath.empty())
        m_catalogue.Replace(CCatalogueReader::ReadFile(m_options.cataloguePath));
    if (!m_database.IsOpen())
    {
        std::vector<CRegistration> legacy;
        if (m_options.database.empty() && !m_options.statePath.empty() &&
            CLegacyStateFile::IsLegacy(m_options.statePath))
        {
            legacy = CLegacyStateFile::Read(m_options.statePath);
            std::filesystem::rename(m_options.statePath, m_options.statePath + ".text-old");
        }
        const auto [before, after] = m_database.Open();
        for (const CRegistration& r : legacy)
            m_registrations.Insert(r);
        if (!legacy.empty())
            CServiceLog::Write("info", "state-file-imported",
                               {{"registrations", std::to_string(legacy.size())},
                                {"kept-as", m_options.statePath + ".text-old"}});
        CServiceLog::Write("info", "database-open",
                           {{"database", m_database.Describe()},
                            {"schema-version", std::to_string(after)},
                            {"was", std::to_string(before)}});
        m_database.ListenForChanges(
            [this]
            {
                m_catalogue.Refresh();
                CServiceLog::Write("info", "headlines-refreshed",
                                   {{"generation", std::to_string(m_catalogue.Generation())}});
            });
    }
    m_catalogue.Refresh();
    SetUpAdministration();
    if (!m_certificate && !m_options.plain)
        m_certificate = m_options.certificatePath.empty()
                            ? CCertificate::Generate()
                            : CCertificate::Load(m_options.certificatePath, m_options.keyPath);
    if (!m_options.writeCaPath.empty() && m_certificate)
        m_certificate->WriteCertificatePem(m_options.writeCaPath);
    Listen(port);
}

void CAlertService::Listen(int port)
{
    if (m_options.plain)
    {
        // Plain HTTP is for a TLS front on the same machine only.
        if (!IsLoopback(m_options.listenAddress))
            throw std::runtime_error("plain HTTP is served on a loopback address only, not " +
                                     m_options.listenAddress);
        auto server = std::make_unique<CWideBacklogServer<httplib::Server>>();
        Listen(*server, port);
        m_server = std::move(server);
    }
    else
    {
        auto server = std::make_unique<CWideBacklogServer<httplib::SSLServer>>(
            m_certificate->Certificate(), m_certificate->Key());
        if (!server->is_valid())
            throw std::runtime_error("the TLS server cannot be set up with this certificate");
        Listen(*server, port);
        m_server = std::move(server);
    }
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    // Stop only works on a server that has entered its accept loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

template <class TServer> void CAlertService::Listen(TServer& server, int port)
{
    ConfigureServer(server, m_metrics);
    const auto handler = [this](const httplib::Request& in, httplib::Response& out)
    {
        CServiceRequest request = CServiceRequest::Make(
            in.method, in.target, in.body, in.get_header_value("Host"),
            in.get_header_value("User-Agent"), in.get_header_value("Content-Type"));
        request.authorization = in.get_header_value("Authorization");
        CResponseWriter::Write(Serve(request), out, m_stop);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    const std::string& address = m_options.listenAddress;
    const int bound = port == 0 ? server.bind_to_any_port(address)
                                : (server.bind_to_port(address, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
    server.WidenBacklog();
    m_stop->Reset();
    m_port = bound;
}

void CAlertService::Stop()
{
    if (!m_server)
        return;
    m_stop->Raise();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
}

std::string CAlertService::BaseUrl() const
{
    const std::string& address = m_options.listenAddress;
    const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    return (m_options.plain ? "http://" : "https://") + host + ":" + std::to_string(m_port);
}

std::string CAlertService::CertificatePem() const
{
    return m_certificate ? m_certificate->CertificatePem() : std::string();
}

CServiceResponse CAlertService::Serve(const CServiceRequest& request)
{
    if (request.IsAdmin())
        return Administer(request);
    if (std::optional<CServiceResponse> answer = Operations(request))
        return std::move(*answer);
    const auto start = std::chrono::steady_clock::now();
    CServiceResponse response = Route(request);
    m_metrics.Count(request.action, response.status, response.body.size(),
                    std::chrono::steady_clock::now() - start);
    return response;
}

void CAlertService::SetUpAdministration()
{
    if (!m_options.adminCredentialsPath.empty())
    {
        m_administration = EAdministration::Credentials;
        try
        {
            m_credentials = CAdminCredentials::Load(m_options.adminCredentialsPath);
        }
        catch (const std::exception& error)
        {
            // The service still serves its clients; administration refuses
            // every request until the file is mended.
            m_credentials = CAdminCredentials();
            CServiceLog::Write("error", "admin-credentials", {{"reason", error.what()}});
        }
    }
    else if (!m_options.plain && IsLoopback(m_options.listenAddress))
        m_administration = EAdministration::Local;
    else
    {
        m_administration = EAdministration::Off;
        CServiceLog::Write("info", "administration-off",
                           {{"reason", "no --admin-credentials on a service others can reach"}});
    }
}

CServiceResponse CAlertService::Administer(const CServiceRequest& request)
{
    if (m_administration == EAdministration::Off)
        return CServiceResponse::Html(404, CServicePages::NotFound());
    const std::string_view name =
        std::string_view(request.path).substr(CServiceRequest::kAdminPrefix.size());
    if (request.method == "GET" && (name == "page" || name == "page.js"))
    {
        CServiceResponse page =
            name == "page" ? CServiceResponse::Html(200, std::string(CAdminPage::Html()))
                           : CServiceResponse::Text(200, std::string(CAdminPage::Script()));
        if (name == "page.js")
            page.contentType = "text/javascript; charset=UTF-8";
        page.headers = {{"Content-Security-Policy",
                         "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; "
                         "connect-src 'self'; form-action 'none'; frame-ancestors 'none'"},
                        {"X-Content-Type-Options", "nosniff"},
                        {"Cache-Control", "no-store"}};
        return page;
    }
    std::string actor = "local";
    if (m_administration == EAdministration::Credentials)
    {
        const std::optional<std::string> who = m_credentials.Check(request.authorization);
        if (!who)
        {
            CServiceResponse refused =
                CServiceResponse::Text(401, "administration needs valid credentials\n");
            refused.headers = {{"WWW-Authenticate", "Bearer realm=\"vesk-admin\""}};
            return refused;
        }
        actor = *who;
    }
    return m_admin.Handle(request, actor);
}

// The scraper's and the load balancer's addresses: neither logged nor
// subject to faults.
std::optional<CServiceResponse> CAlertService::Operations(const CServiceRequest& request)
{
    if (request.path == "/metrics" && request.method == "GET")
    {
        CServiceResponse metrics = CServiceResponse::Text(200, m_metrics.Render());
        metrics.contentType = "text/plain; version=0.0.4; charset=UTF-8";
        return metrics;
    }
    if (request.path == "/health" && request.method == "GET")
    {
        try
        {
            m_database.Run("SELECT 1");
            return CServiceResponse::Text(200, "ok\n");
        }
        catch (const std::exception& error)
        {
            CServiceLog::Write("warning", "health-failed", {{"reason", error.what()}});
            return CServiceResponse::Text(503, "database unavailable\n");
        }
    }
    return std::nullopt;
}

// An installation that sends more than its share is answered 429, which the
// client takes as a communication error and retries at its next poll.
bool CAlertService::OverLimit(const CServiceRequest& request)
{
    if (request.path != CServiceRequest::kServicePath)
        return false;
    const std::string installId =
        request.method == "POST" ? request.body.Get("installId") : request.query.Get("installId");
    if (m_limiter.Allow(installId, m_clock()))
        return false;
    m_metrics.CountRateLimited();
    return true;
}

CServiceResponse CAlertService::Route(const CServiceRequest& request)
{
    m_requests.Add(request);
    if (OverLimit(request))
        return CServiceResponse::Text(429, "too many requests for this installation\n");
    const std::string base = BaseFor(request);
    const std::optional<CFault> fault = m_faults.Take(request.action);
    if (fault)
    {
        if (std::optional<CServiceResponse> answer = Fault(request, *fault, base))
            return std::move(*answer);
    }
    CServiceResponse response = Dispatch(request, base);
    if (fault)
        CFaultApplier::Spoil(*fault, response);
    return response;
}

std::optional<CServiceResponse> CAlertService::Fault(const CServiceRequest& request,
                                                     const CFault& fault, const std::string& base)
{
    if (std::optional<CServiceResponse> answer = CFaultApplier::Preempt(fault, base))
        return answer;
    if (fault.mode != EFaultMode::Maintenance && fault.mode != EFaultMode::StatusValue)
        return std::nullopt;
    const int status =
        fault.mode == EFaultMode::Maintenance ? CExchangeHandler::kStatusMaintenance : fault.value;
    if (std::optional<CServiceResponse> answer = m_exchanges.StatusOnly(request, status))
        return answer;
    if (fault.mode == EFaultMode::Maintenance)
        return CPageHandler::Maintenance();
    return std::nullopt;
}

CServiceResponse CAlertService::Dispatch(const CServiceRequest& request, const std::string& base)
{
    if (request.path == CServiceRequest::kServicePath ||
        request.path == CServiceRequest::kConfirmPath)
    {
        if (std::optional<CServiceResponse> answer = m_exchanges.Handle(request, base))
            return std::move(*answer);
        return CServiceResponse::Text(400, "unknown action \"" + request.action + "\"\n");
    }
    if (std::optional<CServiceResponse> answer = m_pages.Handle(request, base))
        return std::move(*answer);
    return CServiceResponse::Html(404, CServicePages::NotFound());
}

std::string CAlertService::BaseFor(const CServiceRequest& request) const
{
    if (IsPlainHost(request.host))
        return "https://" + request.host;
    return BaseUrl();
}

} // namespace vesk::service
