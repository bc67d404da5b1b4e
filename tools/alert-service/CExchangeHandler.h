#pragma once

#include "alert-service/CCatalogue.h"
#include "alert-service/CRegistrationStore.h"
#include "alert-service/CServiceClock.h"
#include "alert-service/CServiceRequest.h"
#include "alert-service/CServiceResponse.h"
#include "alert-service/CSessionTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::service
{

// The client's exchanges: install form, install confirmation, session,
// messages and unregistration, each answered with its XML document.
//
// Status values: 0 success; 1 maintenance; for the exchanges that carry an
// installation identifier and checksum, 2 for an unknown installation (none
// sent, the placeholder, never issued or unregistered) and 3 for a checksum
// that is not the installation's own; for the install confirmation, 2 for a
// form that cannot be accepted, which comes back with its messages.
class CExchangeHandler
{
public:
    static constexpr int kStatusOk = 0;
    static constexpr int kStatusMaintenance = 1;
    static constexpr int kStatusUnknownInstallation = 2;
    static constexpr int kStatusChecksumMismatch = 3;
    static constexpr int kStatusFormRejected = 2;

    CExchangeHandler(CCatalogue& catalogue, CRegistrationStore& registrations,
                     CSessionTable& sessions, CServiceClock clock);

    // The answer to an exchange, or nullopt when the request is not one.
    std::optional<CServiceResponse> Handle(const CServiceRequest& request,
                                           std::string_view serviceBase);
    // The exchange's document with nothing but the status (and, for the two
    // sign-up exchanges, an error page), or nullopt when the request is not
    // an exchange.
    std::optional<CServiceResponse> StatusOnly(const CServiceRequest& request, int status) const;

    // The root element of an action's answer, or nullopt.
    static std::optional<std::string> RootFor(const std::string& action);
    static std::string WelcomeUrl(std::string_view serviceBase);

private:
    CServiceResponse InstallForm(const CServiceRequest& request, std::string_view base) const;
    CServiceResponse InstallConfirm(const CServiceRequest& request, std::string_view base);
    CServiceResponse CreateSession(const CServiceRequest& request);
    CServiceResponse GetMessages(const CServiceRequest& request, std::string_view base) const;
    CServiceResponse Unregister(const CServiceRequest& request);
    // The status for the credentials a request carries.
    int CredentialStatus(const CServiceRequest& request) const;

    CCatalogue& m_catalogue;
    CRegistrationStore& m_registrations;
    CSessionTable& m_sessions;
    CServiceClock m_clock;
};

} // namespace vesk::service
