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

    // What one headlines element brought past the limits: counted while it
    // is read (here or by a streamed reading), told once by LogDropped().
    struct SDropped
    {
        std::size_t maxTextBytes = 0;
        std::size_t headlines = 0; // headline elements past the cap
        std::size_t texts = 0;     // values cut to maxTextBytes

        // The value as kept: at most maxTextBytes, not ending inside a UTF-8
        // sequence.
        std::string Kept(std::string value);
    };
    static void LogDropped(const SDropped& dropped, std::size_t maxHeadlines);

private:
    // The value of the "id" attribute; empty when there is none.
    static std::string FindID(const xercesc::DOMNode* headlineElement);
    static void ReadFields(const xercesc::DOMNode* headlineElement, CHeadline& headline,
                           SDropped& dropped);
};

} // namespace vesk::common
