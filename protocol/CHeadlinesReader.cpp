#include "protocol/CHeadlinesReader.h"

#include "diagnostics/CVeskLogger.h"
#include "headlines/CHeadline.h"
#include "headlines/CHeadlines.h"
#include "protocol/CResponseLimits.h"
#include "protocol/CTranscodedString.h"

#include <cstring>
#include <memory>
#include <xercesc/dom/DOM.hpp>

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

std::string NodeName(const xercesc::DOMNode* node)
{
    return CTranscodedString(node->getNodeName()).str();
}

bool IsValuePiece(const xercesc::DOMNode* node)
{
    const auto type = node->getNodeType();
    return type == xercesc::DOMNode::TEXT_NODE || type == xercesc::DOMNode::CDATA_SECTION_NODE;
}

bool IsHeadline(const xercesc::DOMNode* node)
{
    return node->hasAttributes() && NodeName(node) == "headline";
}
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

void CHeadlinesReader::ParseHeadlines(const xercesc::DOMNode* headlinesElement,
                                      CHeadlines& headlines)
{
    const SResponseLimits limits = CResponseLimits::Get();
    SDropped dropped;
    dropped.maxTextBytes = limits.maxTextBytes;
    for (const xercesc::DOMNode* child = headlinesElement->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        if (!IsHeadline(child))
            continue;
        if (headlines.size() >= limits.maxHeadlines)
        {
            ++dropped.headlines;
            continue;
        }
        // Without an id a headline could not be stored: an empty first field
        // reads back as the end of a headline file.
        const std::string id = dropped.Kept(FindID(child));
        if (id.empty() || headlines.Contains(id))
            continue;
        auto headline = std::make_unique<CHeadline>();
        headline->SetID(id);
        ReadFields(child, *headline, dropped);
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

std::string CHeadlinesReader::FindID(const xercesc::DOMNode* headlineElement)
{
    const xercesc::DOMNamedNodeMap* attributes = headlineElement->getAttributes();
    for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i)
    {
        const xercesc::DOMNode* attribute = attributes->item(i);
        if (NodeName(attribute) == "id")
            return CTranscodedString(attribute->getNodeValue()).str();
    }
    return std::string();
}

void CHeadlinesReader::ReadFields(const xercesc::DOMNode* headlineElement, CHeadline& headline,
                                  SDropped& dropped)
{
    for (const xercesc::DOMNode* field = headlineElement->getFirstChild(); field != nullptr;
         field = field->getNextSibling())
    {
        const std::string name = NodeName(field);
        for (const xercesc::DOMNode* piece = field->getFirstChild(); piece != nullptr;
             piece = piece->getNextSibling())
        {
            if (IsValuePiece(piece))
                SetHeadlineAttributeValue(
                    headline, name, dropped.Kept(CTranscodedString(piece->getNodeValue()).str()));
        }
    }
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
