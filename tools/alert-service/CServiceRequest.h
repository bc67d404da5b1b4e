#pragma once

#include "alert-service/CFormData.h"

#include <string>
#include <string_view>

namespace vesk::service
{

// One request as the service sees it, independent of the HTTP library.
struct CServiceRequest
{
    static constexpr std::string_view kServicePath = "/vesk/service";
    static constexpr std::string_view kConfirmPath = "/vesk/confirm";
    static constexpr std::string_view kRegisterPath = "/vesk/register";
    static constexpr std::string_view kLandingPath = "/vesk/landing";
    static constexpr std::string_view kAdminPrefix = "/admin/";

    std::string method;
    std::string path; // without query, repeated and trailing slashes removed
    std::string rawQuery;
    std::string rawBody;
    std::string host;
    std::string userAgent;
    std::string contentType;
    std::string authorization; // the Authorization header (administration only)
    // The client writes the service's keys and values without any escaping,
    // so those are read exactly as sent; pages and the sign-up form come
    // from a browser, which escapes, and are decoded.
    CFormData query;
    CFormData body;
    // What the request asks for: the action key of the service and
    // registration addresses, "installConfirm" for the sign-up form's
    // target, "landing", "index" or "admin"; "" for anything else.
    std::string action;

    static CServiceRequest Make(std::string method, std::string_view target, std::string body,
                                std::string host, std::string userAgent, std::string contentType);
    static std::string NormalizePath(std::string_view path);

    bool IsAdmin() const { return action == "admin"; }
};

} // namespace vesk::service
