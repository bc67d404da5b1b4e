#pragma once

#include "alert-service/CAuditLog.h"
#include "alert-service/CCatalogue.h"
#include "alert-service/CFaultInjector.h"
#include "alert-service/CRegistrationStore.h"
#include "alert-service/CRequestLog.h"
#include "alert-service/CServiceClock.h"
#include "alert-service/CServiceRequest.h"
#include "alert-service/CServiceResponse.h"
#include "alert-service/CSessionTable.h"

namespace vesk::service
{

// The administration interface under /admin/ (plain-text answers), served
// on the same loopback port: faults, live headlines, the request log and
// views of the service's state.
class CAdminHandler
{
public:
    struct Parts
    {
        CCatalogue& catalogue;
        CRegistrationStore& registrations;
        CSessionTable& sessions;
        CFaultInjector& faults;
        CRequestLog& requests;
        CAuditLog& audit;
        CServiceClock clock;
    };

    explicit CAdminHandler(Parts parts);

    // actor: who the administration credentials say sent the request.
    CServiceResponse Handle(const CServiceRequest& request, const std::string& actor = "admin");

private:
    CServiceResponse AddFault(const CServiceRequest& request);
    CServiceResponse ListFaults() const;
    CServiceResponse Reset(const CServiceRequest& request);
    CServiceResponse Route(const CServiceRequest& request, const std::string& actor);
    CServiceResponse Push(const CServiceRequest& request);
    CServiceResponse Withdraw(const CServiceRequest& request);
    CServiceResponse Publish(const CServiceRequest& request, const std::string& actor);
    CServiceResponse Published() const;
    CServiceResponse Requests(const CServiceRequest& request) const;
    CServiceResponse Headlines(const CServiceRequest& request) const;
    CServiceResponse Registrations() const;

    Parts m_parts;
};

} // namespace vesk::service
