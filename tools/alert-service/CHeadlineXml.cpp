#include "alert-service/CHeadlineXml.h"

#include "alert-service/CClientTime.h"

#include <string>

namespace vesk::service
{
namespace
{
const char* Flag(bool value)
{
    return value ? "TRUE" : "FALSE";
}

std::string Delta(const CScheduledHeadline& headline, long long offset, std::time_t now)
{
    return std::to_string(static_cast<long long>(headline.At(offset) - now));
}

std::string ScheduleComment(const CScheduledHeadline& headline)
{
    const CHeadlineEntry& entry = headline.entry;
    return "new " + CClientTime::Format(headline.At(entry.activationNew)) + ", old " +
           CClientTime::Format(headline.At(entry.activationOld)) + ", expires " +
           CClientTime::Format(headline.At(entry.expiration)) + ", gone " +
           CClientTime::Format(headline.At(entry.deactivation));
}

void WriteOne(CXmlWriter& xml, const CScheduledHeadline& headline, std::time_t now,
              std::string_view base)
{
    const CHeadlineEntry& entry = headline.entry;
    xml.Open("headline", "id", entry.id);
    xml.Comment(ScheduleComment(headline));
    xml.Value("type", entry.type);
    xml.Value("priority", std::to_string(entry.priority));
    xml.Value("activationFeatured", Flag(entry.activationFeatured));
    xml.Value("expirationFeatured", Flag(entry.expirationFeatured));
    xml.Value("activationNewDelta", Delta(headline, entry.activationNew, now));
    xml.Value("activationOldDelta", Delta(headline, entry.activationOld, now));
    xml.Value("expirationDelta", Delta(headline, entry.expiration, now));
    xml.Value("deactivationDelta", Delta(headline, entry.deactivation, now));
    xml.Value("activationText", CHeadlineXml::Expand(entry.activationText, base));
    xml.Value("activationUrl", CHeadlineXml::Expand(entry.activationUrl, base));
    xml.Value("expirationText", CHeadlineXml::Expand(entry.expirationText, base));
    xml.Value("expirationUrl", CHeadlineXml::Expand(entry.expirationUrl, base));
    xml.Close();
}
} // namespace

void CHeadlineXml::Write(CXmlWriter& xml, const std::vector<CScheduledHeadline>& headlines,
                         std::time_t now, std::string_view serviceBase)
{
    xml.Open("headlines");
    for (const CScheduledHeadline& headline : headlines)
        WriteOne(xml, headline, now, serviceBase);
    xml.Close();
}

std::string CHeadlineXml::Expand(std::string_view text, std::string_view serviceBase)
{
    static constexpr std::string_view kPlaceholder = "{service}";
    std::string out(text);
    for (size_t at = out.find(kPlaceholder); at != std::string::npos;
         at = out.find(kPlaceholder, at + serviceBase.size()))
        out.replace(at, kPlaceholder.size(), serviceBase);
    return out;
}

} // namespace vesk::service
