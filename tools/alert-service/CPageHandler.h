#pragma once

#include "alert-service/CCatalogue.h"
#include "alert-service/CRegistrationStore.h"
#include "alert-service/CServiceClock.h"
#include "alert-service/CServiceRequest.h"
#include "alert-service/CServiceResponse.h"
#include "alert-service/CSessionTable.h"

#include <optional>
#include <string_view>

namespace vesk::service
{

// The pages a browser opens: the registration pages (welcome,
// tell-a-friend, update-registration, each needing a live session
// identifier "disc"), the pages behind headline links and the front page.
class CPageHandler
{
public:
    CPageHandler(CCatalogue& catalogue, CRegistrationStore& registrations, CSessionTable& sessions,
                 CServiceClock clock);

    // The page, or nullopt when the request is not for one of these pages.
    std::optional<CServiceResponse> Handle(const CServiceRequest& request,
                                           std::string_view serviceBase);
    static CServiceResponse Maintenance();

private:
    CServiceResponse RegistrationPage(const CServiceRequest& request, std::string_view base);
    CServiceResponse Referral(const CServiceRequest& request, const CRegistration& registration,
                              std::string_view registerUrl, bool submitted) const;
    CServiceResponse Update(const CServiceRequest& request, const CRegistration& registration,
                            std::string_view registerUrl, bool submitted);

    CCatalogue& m_catalogue;
    CRegistrationStore& m_registrations;
    CSessionTable& m_sessions;
    CServiceClock m_clock;
};

} // namespace vesk::service
