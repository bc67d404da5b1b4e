#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <string>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace vesk::common
{

class CHeadline;
class CHeadlines;

// Reads the headline elements of a response into a headline collection:
//   <headlines>
//     <headline id="..."><type>offer</type><priority>2</priority>...</headline>
//   </headlines>
// A headline needs a non-empty id that the collection does not hold yet;
// each field element hands its text and CDATA pieces to the matching
// CHeadline setter, and unknown fields are ignored. Headlines past the cap
// of CResponseLimits are dropped and longer values cut, with one Warning
// line for each kind.
class VESK_EXPORT CHeadlinesReader
{
public:
    static void ParseHeadlines(const xercesc::DOMNode* headlinesElement, CHeadlines& headlines);

    // Calls the setter of the field named `name` with `value`; other names
    // do nothing.
    static void SetHeadlineAttributeValue(CHeadline& headline, const std::string& name,
                                          const std::string& value);

private:
    struct SDropped;

    // The value of the "id" attribute; empty when there is none.
    static std::string FindID(const xercesc::DOMNode* headlineElement);
    static void ReadFields(const xercesc::DOMNode* headlineElement, CHeadline& headline,
                           SDropped& dropped);
    static void LogDropped(const SDropped& dropped, std::size_t maxHeadlines);
};

} // namespace vesk::common
