#include "alert-service/CPageHandler.h"

#include "alert-service/CRegistrationPages.h"
#include "alert-service/CServicePages.h"

namespace vesk::service
{
namespace
{
std::string Field(const CServiceRequest& request, std::string_view key)
{
    if (request.method == "POST" && request.body.Has(key))
        return request.body.Get(key);
    return request.query.Get(key);
}

CReferral ReferralFrom(const CFormData& data)
{
    return CReferral{data.Get("friendName"), data.Get("friendEmail"), data.Get("message")};
}

std::vector<std::string> Validate(const CReferral& referral)
{
    std::vector<std::string> errors;
    if (referral.friendName.empty() || referral.friendName.size() > 80)
        errors.emplace_back("Please enter your friend's name.");
    if (!CSignUpForm::IsValidEmail(referral.friendEmail))
        errors.emplace_back("Please enter your friend's e-mail address.");
    if (referral.message.size() > 500)
        errors.emplace_back("Please keep the note under 500 characters.");
    return errors;
}

CSignUpForm FormFrom(const CRegistration& registration)
{
    CSignUpForm form;
    form.firstName = registration.firstName;
    form.lastName = registration.lastName;
    form.email = registration.email;
    form.homeAirport = registration.homeAirport;
    form.flyerNumber = registration.flyerNumber;
    return form;
}
} // namespace

CPageHandler::CPageHandler(CCatalogue& catalogue, CRegistrationStore& registrations,
                           CSessionTable& sessions, CServiceClock clock)
    : m_catalogue(catalogue), m_registrations(registrations), m_sessions(sessions),
      m_clock(std::move(clock))
{
}

std::optional<CServiceResponse> CPageHandler::Handle(const CServiceRequest& request,
                                                     std::string_view serviceBase)
{
    if (request.path == CServiceRequest::kRegisterPath)
        return RegistrationPage(request, serviceBase);
    if (request.action == "landing")
    {
        const std::string id = request.query.Get("id");
        return CServiceResponse::Html(200, CServicePages::Landing(m_catalogue.Find(id), id));
    }
    if (request.action == "index")
        return CServiceResponse::Html(200, CServicePages::Index(serviceBase, m_catalogue.Size(),
                                                                m_registrations.All().size()));
    return std::nullopt;
}

CServiceResponse CPageHandler::Maintenance()
{
    return CServiceResponse::Html(503, CServicePages::Maintenance());
}

CServiceResponse CPageHandler::RegistrationPage(const CServiceRequest& request,
                                                std::string_view base)
{
    const std::string& action = request.action;
    const bool known = action == "welcome" || action == "referralForm" ||
                       action == "sendReferral" || action == "updateRegistrationForm" ||
                       action == "updateRegistration";
    if (!known)
        return CServiceResponse::Html(
            400, CServicePages::BadRequest("Unknown page \"" + action + "\"."));
    const std::optional<std::string> installId =
        m_sessions.Resolve(Field(request, "disc"), m_clock());
    const std::optional<CRegistration> registration =
        installId ? m_registrations.Find(*installId) : std::nullopt;
    if (!registration)
        return CServiceResponse::Html(403, CServicePages::LinkExpired());
    const std::string registerUrl = std::string(base) + std::string(CServiceRequest::kRegisterPath);
    if (action == "welcome")
        return CServiceResponse::Html(
            200, CRegistrationPages::Welcome(*registration, registerUrl, Field(request, "disc")));
    if (action == "referralForm" || action == "sendReferral")
        return Referral(request, *registration, registerUrl, action == "sendReferral");
    return Update(request, *registration, registerUrl, action == "updateRegistration");
}

CServiceResponse CPageHandler::Referral(const CServiceRequest& request,
                                        const CRegistration& registration,
                                        std::string_view registerUrl, bool submitted) const
{
    const std::string disc = Field(request, "disc");
    if (!submitted)
        return CServiceResponse::Html(
            200, CRegistrationPages::ReferralForm(registration, {}, {}, registerUrl, disc));
    const CReferral referral = ReferralFrom(request.body);
    const std::vector<std::string> errors = Validate(referral);
    if (!errors.empty())
        return CServiceResponse::Html(200, CRegistrationPages::ReferralForm(
                                               registration, referral, errors, registerUrl, disc));
    return CServiceResponse::Html(200, CRegistrationPages::ReferralSent(registration, referral));
}

CServiceResponse CPageHandler::Update(const CServiceRequest& request,
                                      const CRegistration& registration,
                                      std::string_view registerUrl, bool submitted)
{
    const std::string disc = Field(request, "disc");
    if (!submitted)
        return CServiceResponse::Html(
            200, CRegistrationPages::UpdateForm(FormFrom(registration), {}, registerUrl, disc));
    const CSignUpForm form = CSignUpForm::FromForm(request.body);
    const std::vector<std::string> errors = form.Validate(false);
    if (!errors.empty() || !m_registrations.Update(registration.installId, form))
        return CServiceResponse::Html(
            200, CRegistrationPages::UpdateForm(form, errors, registerUrl, disc));
    const std::optional<CRegistration> saved = m_registrations.Find(registration.installId);
    return CServiceResponse::Html(
        200, CRegistrationPages::UpdateSaved(saved.value_or(registration), registerUrl, disc));
}

} // namespace vesk::service
