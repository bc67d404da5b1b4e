#include "alert-service/CServicePages.h"

#include "alert-service/CHtml.h"
#include "alert-service/CServiceRequest.h"

namespace vesk::service
{

std::string CServicePages::Maintenance()
{
    return CHtml::Page("Down for maintenance", "Down for maintenance",
                       "<p>Our alert service is taking a short break for maintenance. VESK! will "
                       "try again at its next check; there is nothing you need to do.</p>");
}

std::string CServicePages::ServiceError(int status)
{
    return CHtml::Page("Service problem", "Something went wrong",
                       "<p>The alert service could not complete your request (status " +
                           std::to_string(status) + "). VESK! will try again later.</p>");
}

std::string CServicePages::LinkExpired()
{
    return CHtml::Page("Link expired", "This link has expired",
                       "<p>For your security, links from VESK! work for a short while only. "
                       "Please open the page again from the VESK! window.</p>");
}

std::string CServicePages::NotFound()
{
    return CHtml::Page("Not found", "Page not found", "<p>There is no page at this address.</p>");
}

std::string CServicePages::BadRequest(std::string_view message)
{
    return CHtml::Page("Bad request", "The request cannot be answered",
                       "<p>" + CHtml::Escape(message) + "</p>");
}

std::string CServicePages::Landing(const std::optional<CHeadlineEntry>& entry, std::string_view id)
{
    if (!entry)
        return CHtml::Page("Offer ended", "This headline has ended",
                           "<p>The headline &ldquo;" + CHtml::Escape(id) +
                               "&rdquo; is no longer available.</p>");
    std::string body = "<p class=\"ok\">" + entry->activationText + "</p>\n";
    if (!entry->expirationText.empty())
        body += "<p class=\"note\">Later: " + entry->expirationText + "</p>\n";
    body += "<p class=\"note\">This page stands in for the airline's own page behind the "
            "headline &ldquo;" +
            CHtml::Escape(entry->id) + "&rdquo; (" + CHtml::Escape(entry->type) + ").</p>";
    return CHtml::Page("Headline", "From your VESK! headlines", body);
}

std::string CServicePages::Index(std::string_view serviceBase, size_t headlines,
                                 size_t registrations)
{
    const std::string base = CHtml::Escape(serviceBase);
    std::string body = "<p>This is the reference alert service for VESK!, serving " +
                       std::to_string(headlines) + " headline(s) to " +
                       std::to_string(registrations) + " installation(s).</p>\n<dl>";
    body +=
        "<dt>Message URL</dt><dd>" + base + std::string(CServiceRequest::kServicePath) + "</dd>";
    body += "<dt>Registration URL</dt><dd>" + base + std::string(CServiceRequest::kRegisterPath) +
            "</dd>";
    body += "</dl>\n<p class=\"note\">Administration: " + base +
            "/admin/&hellip; (see the service's README).</p>";
    return CHtml::Page("VESK! alert service", "Reference alert service", body);
}

} // namespace vesk::service
