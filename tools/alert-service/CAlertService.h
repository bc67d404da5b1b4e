#pragma once

#include "alert-service/CAdminCredentials.h"
#include "alert-service/CAdminHandler.h"
#include "alert-service/CCatalogue.h"
#include "alert-service/CCertificate.h"
#include "alert-service/CExchangeHandler.h"
#include "alert-service/CFaultInjector.h"
#include "alert-service/CHeadlineStore.h"
#include "alert-service/CPageHandler.h"
#include "alert-service/CRateLimiter.h"
#include "alert-service/CRegistrationStore.h"
#include "alert-service/CRequestLog.h"
#include "alert-service/CServiceMetrics.h"
#include "alert-service/CServiceOptions.h"
#include "alert-service/CSessionTable.h"
#include "alert-service/CStopSignal.h"
#include "alert-service/store/CServiceDatabase.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib
{
class Server;
}

namespace vesk::service
{

// The alert service: HTTPS on a loopback port (or plain HTTP behind a TLS
// front on the same machine), speaking the
// client's protocol (service address /vesk/service, sign-up form target
// /vesk/confirm, registration pages /vesk/register) plus an administration
// interface under /admin/ for fault injection, live headlines and the
// request log.
class CAlertService
{
public:
    // Throws std::invalid_argument for a fault in the options that cannot
    // be read.
    explicit CAlertService(CServiceOptions options = {});
    ~CAlertService();
    CAlertService(const CAlertService&) = delete;
    CAlertService& operator=(const CAlertService&) = delete;

    // Opens the database (bringing its schema up to date) the first time,
    // reads the catalogue and the published headlines, loads or generates the
    // certificate (writing the CA file when asked) and serves on
    // 127.0.0.1:port, port 0 letting the system choose a free one. Throws
    // std::runtime_error when any of it fails or the service already runs.
    void Start(int port = 0);
    // Ends every open exchange (stalled and trickled bodies included) and
    // stops serving; the service can be started again.
    void Stop();
    bool IsRunning() const { return m_server != nullptr; }

    int Port() const { return m_port; }
    std::string BaseUrl() const; // "https://127.0.0.1:PORT" (plain: "http://...")
    std::string CertificatePem() const;

    // The parts below keep their state in the database, which Start opens:
    // use them once the service has been started.
    CCatalogue& Catalogue() { return m_catalogue; }
    CFaultInjector& Faults() { return m_faults; }
    CRegistrationStore& Registrations() { return m_registrations; }
    CRequestLog& Requests() { return m_requests; }
    CServiceDatabase& Database() { return m_database; }
    CServiceMetrics& Metrics() { return m_metrics; }

    // The database address the options lead to (see CServiceOptions).
    static std::string DatabaseAddress(const CServiceOptions& options);
    static std::string DatabaseSchema(const CServiceOptions& options);

private:
    CServiceResponse Serve(const CServiceRequest& request);
    CServiceResponse Route(const CServiceRequest& request);
    std::optional<CServiceResponse> Operations(const CServiceRequest& request);
    CServiceResponse Administer(const CServiceRequest& request);
    void SetUpAdministration();
    bool OverLimit(const CServiceRequest& request);
    std::optional<CServiceResponse> Fault(const CServiceRequest& request, const CFault& fault,
                                          const std::string& base);
    CServiceResponse Dispatch(const CServiceRequest& request, const std::string& base);
    std::string BaseFor(const CServiceRequest& request) const;
    void Listen(int port);
    template <class TServer> void Listen(TServer& server, int port);

    CServiceOptions m_options;
    CServiceClock m_clock;
    CServiceDatabase m_database;
    bool m_privateSchema = false;
    CHeadlineStore m_headlines;
    CCatalogue m_catalogue;
    CRegistrationStore m_registrations;
    CSessionTable m_sessions;
    CFaultInjector m_faults;
    CRequestLog m_requests;
    CAuditLog m_audit;
    CServiceMetrics m_metrics;
    CRateLimiter m_limiter;
    CExchangeHandler m_exchanges;
    CPageHandler m_pages;
    CAdminHandler m_admin;
    enum class EAdministration
    {
        Off,         // no credentials and not a loopback TLS service: 404
        Local,       // the loopback TLS service of tests and the demo
        Credentials, // every request proves itself with a token
    };
    EAdministration m_administration = EAdministration::Off;
    CAdminCredentials m_credentials;
    std::optional<CCertificate> m_certificate;
    std::shared_ptr<CStopSignal> m_stop;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace vesk::service
