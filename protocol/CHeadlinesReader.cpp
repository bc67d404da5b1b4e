#include "protocol/CHeadlinesReader.h"

#include "config/CConfiguration.h"
#include "diagnostics/CVeskLogger.h"
#include "headlines/CHeadline.h"
#include "headlines/CHeadlines.h"
#include "protocol/CResponseLimits.h"

#include <memory>

namespace vesk::common
{
namespace
{
using FieldSetter = void (*)(CHeadline&, const std::string&);

struct Field
{
    const char* name;
    FieldSetter setter;
};

// Field element names and their setters, in the order they are compared.
const Field kFields[] = {
    {"type", [](CHeadline& h, const std::string& v) { h.SetType(v); }},
    {"activationFeatured", [](CHeadline& h, const std::string& v) { h.SetActiveFeature(v); }},
    {"expirationFeatured", [](CHeadline& h, const std::string& v) { h.SetExpiredFeature(v); }},
    {"priority", [](CHeadline& h, const std::string& v) { h.SetPriority(v); }},
    {"activationNewDelta",
     [](CHeadline& h, const std::string& v) { h.SetActivationNewDateTimeNow(v); }},
    {"activationOldDelta",
     [](CHeadline& h, const std::string& v) { h.SetActivationOldDateTimeNow(v); }},
    {"expirationDelta", [](CHeadline& h, const std::string& v) { h.SetExpirationDateTimeNow(v); }},
    {"deactivationDelta",
     [](CHeadline& h, const std::string& v) { h.SetDeactivationDateTimeNow(v); }},
    {"activationText", [](CHeadline& h, const std::string& v) { h.SetActivationText(v); }},
    {"expirationText", [](CHeadline& h, const std::string& v) { h.SetExpirationText(v); }},
    {"activationUrl", [](CHeadline& h, const std::string& v) { h.SetActivationUrl(v); }},
    {"expirationUrl", [](CHeadline& h, const std::string& v) { h.SetExpirationUrl(v); }},
};

} // namespace

std::string CHeadlinesReader::SDropped::Kept(std::string value)
{
    if (value.size() <= maxTextBytes)
        return value;
    std::size_t cut = maxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    value.resize(cut);
    ++texts;
    return value;
}

void CHeadlinesReader::ParseHeadlines(std::vector<CHeadlinesResponseReader::SHeadline>& read,
                                      const CHeadlinesResponseReader& response,
                                      CHeadlines& headlines)
{
    const SResponseLimits limits =
        CResponseLimits::Get(CConfiguration::Instance().GetMaxResponseSize());
    SDropped dropped;
    dropped.maxTextBytes = limits.maxTextBytes;
    for (CHeadlinesResponseReader::SHeadline& record : read)
    {
        std::vector<std::pair<std::size_t, std::string>> pieces;
        pieces.swap(record.pieces);
        if (headlines.size() >= limits.maxHeadlines)
        {
            ++dropped.headlines;
            continue;
        }
        // Without an id a headline could not be stored: an empty first field
        // reads back as the end of a headline file.
        const std::string id = dropped.Kept(record.id);
        if (id.empty() || headlines.Contains(id))
            continue;
        auto headline = std::make_unique<CHeadline>();
        headline->SetID(id);
        for (auto& [field, value] : pieces)
            SetHeadlineAttributeValue(*headline, response.GetName(field),
                                      dropped.Kept(std::move(value)));
        headlines.Append(std::move(headline));
    }
    LogDropped(dropped, limits.maxHeadlines);
}

void CHeadlinesReader::LogDropped(const SDropped& dropped, std::size_t maxHeadlines)
{
    // Real answers hold a few dozen headlines of a few hundred bytes each.
    CVeskLogger logger("vesk::common::CHeadlinesReader::ParseHeadlines", SeverityWarning);
    if (dropped.headlines > 0)
        logger.LogEvent("The response holds more than %zu headlines: %zu more dropped",
                        maxHeadlines, dropped.headlines);
    if (dropped.texts > 0)
        logger.LogEvent("%zu headline values longer than %zu bytes were cut to that length",
                        dropped.texts, dropped.maxTextBytes);
}

void CHeadlinesReader::SetHeadlineAttributeValue(CHeadline& headline, const std::string& name,
                                                 const std::string& value)
{
    for (const Field& field : kFields)
    {
        if (name == field.name)
        {
            field.setter(headline, value);
            return;
        }
    }
}

} // namespace vesk::common
