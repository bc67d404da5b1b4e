#include "alert-service/CAdminHandler.h"

#include "alert-service/CCatalogueReader.h"
#include "alert-service/CClientTime.h"

#include <stdexcept>

namespace vesk::service
{
namespace
{
CServiceResponse Ok(std::string text)
{
    return CServiceResponse::Text(200, std::move(text));
}

CServiceResponse Refused(int status, const std::string& message)
{
    return CServiceResponse::Text(status, message + "\n");
}

size_t LimitOf(const CServiceRequest& request)
{
    const std::string text = request.query.Get("limit");
    try
    {
        return text.empty() ? CRequestLog::kCapacity : static_cast<size_t>(std::stoul(text));
    }
    catch (const std::exception&)
    {
        return CRequestLog::kCapacity;
    }
}
} // namespace

CAdminHandler::CAdminHandler(Parts parts) : m_parts(std::move(parts)) {}

CServiceResponse CAdminHandler::Handle(const CServiceRequest& request, const std::string& actor)
{
    CServiceResponse response = Route(request, actor);
    // Every request that changes something is kept, refused ones too.
    if (request.method == "POST")
    {
        const std::string action(
            std::string_view(request.path).substr(CServiceRequest::kAdminPrefix.size()));
        m_parts.audit.Record(m_parts.clock(), actor, action,
                             std::to_string(response.status) + " " + request.rawBody);
    }
    return response;
}

CServiceResponse CAdminHandler::Route(const CServiceRequest& request, const std::string& actor)
{
    const std::string_view name =
        std::string_view(request.path).substr(CServiceRequest::kAdminPrefix.size());
    const bool post = request.method == "POST";
    if (name == "fault" && post)
        return AddFault(request);
    if (name == "faults")
        return ListFaults();
    if (name == "reset" && post)
        return Reset(request);
    if (name == "push" && post)
        return Push(request);
    if (name == "publish" && post)
        return Publish(request, actor);
    if (name == "published")
        return Published();
    if (name == "withdraw" && post)
        return Withdraw(request);
    if (name == "audit")
        return Ok(m_parts.audit.Render(LimitOf(request)));
    if (name == "requests")
        return Requests(request);
    if (name == "headlines")
        return Headlines(request);
    if (name == "registrations")
        return Registrations();
    return Refused(404, "unknown administration request " + request.method + " " + request.path);
}

CServiceResponse CAdminHandler::AddFault(const CServiceRequest& request)
{
    try
    {
        const CFault fault = CFault::Parse(request.body);
        const int id = m_parts.faults.Add(fault);
        return Ok("fault " + std::to_string(id) + ": " + fault.Describe() + "\n");
    }
    catch (const std::invalid_argument& error)
    {
        return Refused(400, error.what());
    }
}

CServiceResponse CAdminHandler::ListFaults() const
{
    std::string text;
    for (const auto& [id, fault] : m_parts.faults.Active())
        text += std::to_string(id) + "\t" + fault.Describe() + "\n";
    return Ok(text);
}

CServiceResponse CAdminHandler::Reset(const CServiceRequest& request)
{
    m_parts.faults.Clear();
    m_parts.requests.Clear();
    const bool all = request.body.Get("scope") == "all";
    if (all)
    {
        m_parts.catalogue.ClearPushed();
        m_parts.registrations.Clear();
        m_parts.sessions.Clear();
    }
    return Ok(all ? "reset faults, requests, pushed headlines and registrations\n"
                  : "reset faults and requests\n");
}

CServiceResponse CAdminHandler::Push(const CServiceRequest& request)
{
    try
    {
        std::vector<CHeadlineEntry> entries = CCatalogueReader::Read(request.rawBody, "push");
        if (entries.empty())
            return Refused(400, "push: no headline in the request");
        std::string text;
        for (const CHeadlineEntry& entry : entries)
            text += "pushed " + entry.id + "\n";
        m_parts.catalogue.Push(std::move(entries), m_parts.clock());
        return Ok(text);
    }
    catch (const CCatalogueError& error)
    {
        return Refused(400, error.what());
    }
}

// The page's form as a catalogue section, so that one reader checks both.
// Line breaks in a value would start new keys: they become blanks.
CServiceResponse CAdminHandler::Publish(const CServiceRequest& request, const std::string& actor)
{
    static const std::pair<const char*, const char*> kFields[] = {
        {"type", "type"},
        {"priority", "priority"},
        {"activationText", "activation-text"},
        {"activationUrl", "activation-url"},
        {"activationFeatured", "activation-featured"},
        {"expirationText", "expiration-text"},
        {"expirationUrl", "expiration-url"},
        {"expirationFeatured", "expiration-featured"},
        {"activationNew", "activation-new"},
        {"activationOld", "activation-old"},
        {"expiration", "expiration"},
        {"deactivation", "deactivation"},
        {"segmentAirport", "segment-airport"},
        {"segmentMembers", "segment-members"},
        {"segmentLanguage", "segment-language"},
    };
    const auto oneLine = [](std::string value)
    {
        for (char& c : value)
        {
            if (c == '\n' || c == '\r')
                c = ' ';
        }
        return value;
    };
    std::string text = "[" + oneLine(request.body.Get("id")) + "]\n";
    for (const auto& [field, key] : kFields)
    {
        const std::string value = oneLine(request.body.Get(field));
        if (!value.empty())
            text += std::string(key) + " = " + value + "\n";
    }
    try
    {
        std::vector<CHeadlineEntry> entries = CCatalogueReader::Read(text, "publish");
        if (entries.size() != 1)
            return Refused(400, "publish: one headline at a time");
        const std::string id = entries.front().id;
        m_parts.catalogue.Push(std::move(entries), m_parts.clock());
        return Ok("published " + id + " (by " + actor + ")\n");
    }
    catch (const CCatalogueError& error)
    {
        return Refused(400, error.what());
    }
}

CServiceResponse CAdminHandler::Published() const
{
    const std::time_t now = m_parts.clock();
    std::string text;
    for (const CScheduledHeadline& h : m_parts.catalogue.Published())
    {
        const CSegment& s = h.entry.segment;
        std::string who = s.IsEveryone() ? "everyone" : "";
        if (!s.homeAirport.empty())
            who += "airport " + s.homeAirport + " ";
        if (!s.members.empty())
            who += s.members == "yes" ? "members " : "non-members ";
        if (!s.language.empty())
            who += "language " + s.language;
        std::string shown = h.entry.activationText;
        for (char& c : shown)
        {
            if (c == '\t' || c == '\n')
                c = ' ';
        }
        text += h.entry.id + "\t" + h.entry.type + "\t" + std::string(h.StateAt(now)) + "\t" + who +
                "\t" + shown + "\n";
    }
    return Ok(text);
}

CServiceResponse CAdminHandler::Withdraw(const CServiceRequest& request)
{
    const std::string id = request.body.Get("id");
    if (id.empty())
        return Refused(400, "withdraw: no id");
    if (!m_parts.catalogue.Withdraw(id))
        return Refused(404, "withdraw: no published headline " + id);
    return Ok("withdrawn " + id + "\n");
}

CServiceResponse CAdminHandler::Requests(const CServiceRequest& request) const
{
    return Ok(m_parts.requests.Render(request.query.Get("values") == "1", LimitOf(request)));
}

CServiceResponse CAdminHandler::Headlines(const CServiceRequest& request) const
{
    const std::time_t now = m_parts.clock();
    std::time_t anchor = now;
    std::optional<CRegistration> registration;
    const std::string installId = request.query.Get("installId");
    if (!installId.empty())
    {
        registration = m_parts.registrations.Find(installId);
        if (!registration)
            return Refused(404, "no installation " + installId);
        anchor = registration->enrolledAt;
    }
    std::string text;
    for (const CScheduledHeadline& h :
         m_parts.catalogue.Due(anchor, now, registration ? &*registration : nullptr))
    {
        const CHeadlineEntry& e = h.entry;
        text += e.id + "\t" + e.type + "\t" + std::string(h.StateAt(now)) + "\t" +
                CClientTime::Format(h.At(e.activationNew)) + "\t" +
                CClientTime::Format(h.At(e.activationOld)) + "\t" +
                CClientTime::Format(h.At(e.expiration)) + "\t" +
                CClientTime::Format(h.At(e.deactivation)) + "\n";
    }
    return Ok(text);
}

CServiceResponse CAdminHandler::Registrations() const
{
    std::string text;
    for (const CRegistration& r : m_parts.registrations.All())
        text += r.installId + "\t" + r.checksum + "\t" + r.firstName + " " + r.lastName + "\t" +
                r.email + "\t" + r.homeAirport + "\t" + CClientTime::Format(r.enrolledAt) + "\n";
    return Ok(text);
}

} // namespace vesk::service
