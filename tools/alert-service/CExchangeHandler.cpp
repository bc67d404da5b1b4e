#include "alert-service/CExchangeHandler.h"

#include "alert-service/CHeadlineXml.h"
#include "alert-service/CServicePages.h"
#include "alert-service/CSignUpPage.h"
#include "alert-service/CXmlWriter.h"

#include <map>

namespace vesk::service
{
namespace
{
const std::map<std::string, std::string, std::less<>> kRoots = {
    {"installForm", "installFormResponse"},     {"installConfirm", "installConfirmResponse"},
    {"createSession", "createSessionResponse"}, {"getMessages", "getMessagesResponse"},
    {"unregister", "unregisterResponse"},
};

// Keys the client posts; a GET carries them in its query.
std::string Field(const CServiceRequest& request, std::string_view key)
{
    if (request.method == "POST" && request.body.Has(key))
        return request.body.Get(key);
    return request.query.Get(key);
}

CServiceResponse StatusDocument(const std::string& root, int status)
{
    CXmlWriter xml(root);
    xml.Value("status", std::to_string(status));
    return CServiceResponse::Xml(xml.Finish());
}
} // namespace

CExchangeHandler::CExchangeHandler(CCatalogue& catalogue, CRegistrationStore& registrations,
                                   CSessionTable& sessions, CServiceClock clock)
    : m_catalogue(catalogue), m_registrations(registrations), m_sessions(sessions),
      m_clock(std::move(clock))
{
}

std::optional<CServiceResponse> CExchangeHandler::Handle(const CServiceRequest& request,
                                                         std::string_view serviceBase)
{
    const std::string& action = request.action;
    if (action == "installForm")
        return InstallForm(request, serviceBase);
    if (action == "installConfirm")
        return InstallConfirm(request, serviceBase);
    if (action == "createSession")
        return CreateSession(request);
    if (action == "getMessages")
        return GetMessages(request, serviceBase);
    if (action == "unregister")
        return Unregister(request);
    return std::nullopt;
}

std::optional<CServiceResponse> CExchangeHandler::StatusOnly(const CServiceRequest& request,
                                                             int status) const
{
    const std::optional<std::string> root = RootFor(request.action);
    if (!root)
        return std::nullopt;
    CXmlWriter xml(*root);
    xml.Value("status", std::to_string(status));
    if (request.action == "installForm" || request.action == "installConfirm")
        xml.Cdata("errorPage", status == kStatusMaintenance ? CServicePages::Maintenance()
                                                            : CServicePages::ServiceError(status));
    return CServiceResponse::Xml(xml.Finish());
}

std::optional<std::string> CExchangeHandler::RootFor(const std::string& action)
{
    const auto it = kRoots.find(action);
    if (it == kRoots.end())
        return std::nullopt;
    return it->second;
}

std::string CExchangeHandler::WelcomeUrl(std::string_view serviceBase)
{
    return std::string(serviceBase) + std::string(CServiceRequest::kRegisterPath) +
           "?action=welcome";
}

CServiceResponse CExchangeHandler::InstallForm(const CServiceRequest& request,
                                               std::string_view base) const
{
    CSignUpForm blank;
    blank.os = Field(request, "os");
    blank.version = Field(request, "version");
    CXmlWriter xml("installFormResponse");
    xml.Value("status", std::to_string(kStatusOk));
    xml.Cdata("registerForm",
              CSignUpPage::Render(blank, {},
                                  std::string(base) + std::string(CServiceRequest::kConfirmPath)));
    return CServiceResponse::Xml(xml.Finish());
}

CServiceResponse CExchangeHandler::InstallConfirm(const CServiceRequest& request,
                                                  std::string_view base)
{
    const CSignUpForm form = CSignUpForm::FromForm(request.body);
    const std::vector<std::string> errors = form.Validate(true);
    CXmlWriter xml("installConfirmResponse");
    if (!errors.empty())
    {
        xml.Value("status", std::to_string(kStatusFormRejected));
        xml.Cdata(
            "registerForm",
            CSignUpPage::Render(form, errors,
                                std::string(base) + std::string(CServiceRequest::kConfirmPath)));
        return CServiceResponse::Xml(xml.Finish());
    }
    const std::time_t now = m_clock();
    const CRegistration registration = m_registrations.Enroll(form, now);
    xml.Value("status", std::to_string(kStatusOk));
    xml.Value("installId", registration.installId);
    xml.Value("checksum", registration.checksum);
    xml.Value("welcomeUrl", WelcomeUrl(base));
    CHeadlineXml::Write(xml, m_catalogue.Due(now, now, &registration), now, base);
    return CServiceResponse::Xml(xml.Finish());
}

CServiceResponse CExchangeHandler::CreateSession(const CServiceRequest& request)
{
    const int status = CredentialStatus(request);
    if (status != kStatusOk)
        return StatusDocument("createSessionResponse", status);
    CXmlWriter xml("createSessionResponse");
    xml.Value("status", std::to_string(kStatusOk));
    xml.Value("disc", m_sessions.Open(Field(request, "installId"), m_clock()));
    return CServiceResponse::Xml(xml.Finish());
}

CServiceResponse CExchangeHandler::GetMessages(const CServiceRequest& request,
                                               std::string_view base) const
{
    // One look-up answers both: who it is and whether the checksum is its own.
    const std::string installId = Field(request, "installId");
    const std::optional<CRegistration> registration =
        installId.size() == CRegistrationStore::kInstallIdLength ? m_registrations.Find(installId)
                                                                 : std::nullopt;
    if (!registration)
        return StatusDocument("getMessagesResponse", kStatusUnknownInstallation);
    if (registration->checksum != Field(request, "cksum"))
        return StatusDocument("getMessagesResponse", kStatusChecksumMismatch);
    const std::time_t now = m_clock();
    CXmlWriter xml("getMessagesResponse");
    xml.Value("status", std::to_string(kStatusOk));
    CHeadlineXml::Write(xml, m_catalogue.Due(registration->enrolledAt, now, &*registration), now,
                        base);
    return CServiceResponse::Xml(xml.Finish());
}

CServiceResponse CExchangeHandler::Unregister(const CServiceRequest& request)
{
    const int status = CredentialStatus(request);
    if (status == kStatusOk)
    {
        const std::string installId = Field(request, "installId");
        m_registrations.Remove(installId);
        m_sessions.Forget(installId);
    }
    return StatusDocument("unregisterResponse", status);
}

int CExchangeHandler::CredentialStatus(const CServiceRequest& request) const
{
    switch (m_registrations.Check(Field(request, "installId"), Field(request, "cksum")))
    {
    case ECredentials::Valid:
        return kStatusOk;
    case ECredentials::Mismatch:
        return kStatusChecksumMismatch;
    default:
        return kStatusUnknownInstallation;
    }
}

} // namespace vesk::service
