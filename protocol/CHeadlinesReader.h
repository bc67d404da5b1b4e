#pragma once

#include "VeskExport.h"
#include "protocol/CHeadlinesResponseReader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vesk::common
{

class CHeadline;
class CHeadlines;

// Turns the headline elements of a response, as the response reader gives
// them, into headlines of a collection:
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
    // The pieces of each record are taken away once read, so that the
    // answer is not held twice.
    static void ParseHeadlines(std::vector<CHeadlinesResponseReader::SHeadline>& read,
                               const CHeadlinesResponseReader& response, CHeadlines& headlines);

    // Calls the setter of the field named `name` with `value`; other names
    // do nothing.
    static void SetHeadlineAttributeValue(CHeadline& headline, const std::string& name,
                                          const std::string& value);

private:
    // What one headlines element brought past the limits, told once.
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
};

} // namespace vesk::common
