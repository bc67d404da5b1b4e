#include "alert-service/CServiceRequest.h"

namespace vesk::service
{
namespace
{
std::string ActionOf(const CServiceRequest& request)
{
    const std::string_view path = request.path;
    if (path == CServiceRequest::kServicePath || path == CServiceRequest::kRegisterPath)
    {
        const std::string posted = request.method == "POST" ? request.body.Get("action") : "";
        return posted.empty() ? request.query.Get("action") : posted;
    }
    if (path == CServiceRequest::kConfirmPath)
        return "installConfirm";
    if (path == CServiceRequest::kLandingPath)
        return "landing";
    if (path == "/")
        return "index";
    if (path.rfind(CServiceRequest::kAdminPrefix, 0) == 0)
        return "admin";
    return {};
}
} // namespace

CServiceRequest CServiceRequest::Make(std::string method, std::string_view target, std::string body,
                                      std::string host, std::string userAgent,
                                      std::string contentType)
{
    CServiceRequest request;
    request.method = std::move(method);
    const size_t question = target.find('?');
    request.path = NormalizePath(target.substr(0, question));
    if (question != std::string_view::npos)
        request.rawQuery = std::string(target.substr(question + 1));
    request.rawBody = std::move(body);
    request.host = std::move(host);
    request.userAgent = std::move(userAgent);
    request.contentType = std::move(contentType);
    const bool decode = request.path != kServicePath;
    request.query = CFormData::Parse(request.rawQuery, decode);
    request.body = CFormData::Parse(request.rawBody, decode);
    request.action = ActionOf(request);
    return request;
}

std::string CServiceRequest::NormalizePath(std::string_view path)
{
    std::string out = "/";
    for (const char c : path)
    {
        if (c == '/' && out.back() == '/')
            continue;
        out += c;
    }
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

} // namespace vesk::service
