#include "alert-service/CFaultApplier.h"

#include <algorithm>
#include <string>

namespace vesk::service
{
namespace
{
// Position of the root element's name in a document: the first tag that is
// neither a declaration, a processing instruction nor a comment.
size_t RootNameStart(std::string_view xml)
{
    for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1))
    {
        if (at + 1 < xml.size() && xml[at + 1] != '?' && xml[at + 1] != '!')
            return at + 1;
    }
    return std::string_view::npos;
}

std::string Nesting(long long depth)
{
    std::string out;
    out.reserve(static_cast<size_t>(depth) * 7);
    for (long long i = 0; i < depth; ++i)
        out += "<n>";
    for (long long i = 0; i < depth; ++i)
        out += "</n>";
    return out;
}

std::string Attributes(long long count)
{
    std::string out = "<wide";
    for (long long i = 1; i <= count; ++i)
        out += " a" + std::to_string(i) + "=\"\"";
    return out + "/>";
}

// Headlines "bulk-1" to "bulk-<count>", active from now for a day.
std::string Headlines(long long count, long long textBytes)
{
    const std::string text(static_cast<size_t>(textBytes), 'x');
    std::string out;
    for (long long i = 1; i <= count; ++i)
    {
        const std::string id = "bulk-" + std::to_string(i);
        out += "<headline id=\"" + id +
               "\"><type>info</type><priority>3</priority><activationNewDelta>0"
               "</activationNewDelta><activationOldDelta>0</activationOldDelta><expirationDelta>"
               "86400</expirationDelta><deactivationDelta>86400</deactivationDelta>"
               "<activationText>" +
               text + "</activationText><activationUrl>https://127.0.0.1/" + id +
               "</activationUrl></headline>\n";
    }
    return out;
}

// The answer with generated headlines added to its headlines element, or to
// a new one when it has none.
std::string AddHeadlines(std::string_view xml, const std::string& headlines)
{
    const size_t end = xml.rfind("</headlines>");
    if (end == std::string_view::npos)
        return CFaultApplier::InsertBeforeRootEnd(xml, "<headlines>" + headlines + "</headlines>");
    return std::string(xml.substr(0, end)) + headlines + std::string(xml.substr(end));
}
} // namespace

std::optional<CServiceResponse> CFaultApplier::Preempt(const CFault& fault,
                                                       std::string_view serviceBase)
{
    switch (fault.mode)
    {
    case EFaultMode::HttpStatus:
        // 204 and 304 answers carry no body.
        if (fault.code == 204 || fault.code == 304)
            return CServiceResponse::Html(fault.code, "");
        return CServiceResponse::Html(fault.code, "<!DOCTYPE html><html><body><h1>Status " +
                                                      std::to_string(fault.code) +
                                                      "</h1></body></html>\n");
    case EFaultMode::Redirect:
    {
        CServiceResponse response = CServiceResponse::Html(
            fault.code, "<!DOCTYPE html><html><body>This address has moved.</body></html>\n");
        response.location =
            fault.location.empty() ? std::string(serviceBase) + "/vesk/moved" : fault.location;
        return response;
    }
    case EFaultMode::EmptyBody:
        return CServiceResponse::Xml("");
    default:
        return std::nullopt;
    }
}

void CFaultApplier::Spoil(const CFault& fault, CServiceResponse& response)
{
    switch (fault.mode)
    {
    case EFaultMode::SlowBody:
        response.delivery = EDelivery::Trickled;
        response.chunkBytes = fault.chunk;
        response.interval = std::chrono::milliseconds(fault.intervalMs);
        break;
    case EFaultMode::StalledBody:
        response.delivery = EDelivery::Stalled;
        response.stall = std::chrono::milliseconds(fault.stallMs);
        break;
    case EFaultMode::TruncatedBody:
    {
        const size_t size = response.body.size();
        const size_t wanted = fault.bytes < 0 ? size / 2 : static_cast<size_t>(fault.bytes);
        response.delivery = EDelivery::Truncated;
        response.sentBytes = size == 0 ? 0 : std::min(wanted, size - 1);
        break;
    }
    case EFaultMode::MalformedXml:
        response.body = DropRootEndTag(response.body);
        break;
    case EFaultMode::WrongRoot:
        response.body = RenameRoot(response.body, fault.root);
        break;
    default:
        Grow(fault, response);
        break;
    }
}

void CFaultApplier::Grow(const CFault& fault, CServiceResponse& response)
{
    switch (fault.mode)
    {
    case EFaultMode::PaddedBody:
        response.body = InsertBeforeRootEnd(response.body, std::string(fault.count, ' '));
        break;
    case EFaultMode::DeepNesting:
        response.body = InsertBeforeRootEnd(response.body, Nesting(fault.count));
        break;
    case EFaultMode::ManyAttributes:
        response.body = InsertBeforeRootEnd(response.body, Attributes(fault.count));
        break;
    case EFaultMode::ManyHeadlines:
        response.body = AddHeadlines(response.body, Headlines(fault.count, fault.textBytes));
        break;
    default:
        break;
    }
}

std::string CFaultApplier::DropRootEndTag(std::string_view xml)
{
    const size_t last = xml.rfind("</");
    if (last == std::string_view::npos)
        return std::string(xml.substr(0, xml.size() / 2));
    return std::string(xml.substr(0, last));
}

std::string CFaultApplier::InsertBeforeRootEnd(std::string_view xml, std::string_view content)
{
    const size_t last = xml.rfind("</");
    if (last == std::string_view::npos)
        return std::string(xml) + std::string(content);
    std::string out;
    out.reserve(xml.size() + content.size());
    out.append(xml.substr(0, last)).append(content).append(xml.substr(last));
    return out;
}

std::string CFaultApplier::RenameRoot(std::string_view xml, std::string_view root)
{
    const size_t start = RootNameStart(xml);
    if (start == std::string_view::npos)
        return std::string(xml);
    const size_t end = xml.find_first_of(" \t\r\n/>", start);
    const std::string oldName(xml.substr(start, end - start));
    std::string out(xml);
    const size_t close = out.rfind("</" + oldName + ">");
    if (close != std::string::npos && close > start)
        out.replace(close + 2, oldName.size(), root);
    out.replace(start, oldName.size(), root);
    return out;
}

} // namespace vesk::service
