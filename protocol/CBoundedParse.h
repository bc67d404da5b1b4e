#pragma once

#include "VeskExport.h"
#include "protocol/CResponseLimits.h"

#include <chrono>
#include <string>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class InputSource;
class SAX2XMLReader;
class XercesDOMParser;
XERCES_CPP_NAMESPACE_END

namespace vesk::common
{

// The parse of one response, bounded so that no answer can hold the poll or
// the stop of the engine: the file is checked against the limits before the
// parser sees it, and the parser then runs one piece of markup at a time,
// giving up as soon as transfers are cancelled or the exchange's deadline
// has passed. Each refusal throws CVeskException with its reason.
class VESK_EXPORT CBoundedParse
{
public:
    using Clock = std::chrono::steady_clock;

    static void CheckFile(const std::string& name, const SResponseLimits& limits);
    static void Run(xercesc::XercesDOMParser& parser, const xercesc::InputSource& source,
                    Clock::time_point deadline);
    static void Run(xercesc::SAX2XMLReader& reader, const xercesc::InputSource& source,
                    Clock::time_point deadline);

    CBoundedParse() = delete;
};

} // namespace vesk::common
