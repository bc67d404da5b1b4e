#pragma once

#include "alert-service/CHeadlineEntry.h"
#include "alert-service/CXmlWriter.h"

#include <ctime>
#include <string_view>
#include <vector>

namespace vesk::service
{

// Writes a headlines element. Each schedule goes out as the four delta
// fields, seconds from the moment of writing, so the client places it on its
// own clock; a comment repeats the four moments in the client's date-time
// form and the service's local time for whoever reads the exchange.
// "{service}" in a text or address becomes the service's base address.
class CHeadlineXml
{
public:
    static void Write(CXmlWriter& xml, const std::vector<CScheduledHeadline>& headlines,
                      std::time_t now, std::string_view serviceBase);

    static std::string Expand(std::string_view text, std::string_view serviceBase);
};

} // namespace vesk::service
