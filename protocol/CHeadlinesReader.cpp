#include "protocol/CHeadlinesReader.h"

#include "headlines/CHeadline.h"
#include "headlines/CHeadlines.h"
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
} // namespace

void CHeadlinesReader::ParseHeadlines(const xercesc::DOMNode* headlinesElement,
                                      CHeadlines& headlines)
{
    for (const xercesc::DOMNode* child = headlinesElement->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        if (!child->hasAttributes() || NodeName(child) != "headline")
            continue;
        // Without an id a headline could not be stored: an empty first field
        // reads back as the end of a headline file.
        const std::string id = FindID(child);
        if (id.empty() || headlines.Contains(id))
            continue;
        auto headline = std::make_unique<CHeadline>();
        headline->SetID(id);
        ReadFields(child, *headline);
        headlines.Append(std::move(headline));
    }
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

void CHeadlinesReader::ReadFields(const xercesc::DOMNode* headlineElement, CHeadline& headline)
{
    for (const xercesc::DOMNode* field = headlineElement->getFirstChild(); field != nullptr;
         field = field->getNextSibling())
    {
        const std::string name = NodeName(field);
        for (const xercesc::DOMNode* piece = field->getFirstChild(); piece != nullptr;
             piece = piece->getNextSibling())
        {
            if (IsValuePiece(piece))
                SetHeadlineAttributeValue(headline, name,
                                          CTranscodedString(piece->getNodeValue()).str());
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
