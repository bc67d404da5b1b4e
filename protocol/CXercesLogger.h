#pragma once

#include "VeskExport.h"
#include "diagnostics/CVeskLogger.h"

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class OutOfMemoryException;
class DOMException;
class SAXException;
class XMLException;
XERCES_CPP_NAMESPACE_END

namespace vesk::common
{

// CVeskLogger for code that handles the XML library's exceptions: each of
// its four kinds is written as its message in the local code page.
// CVeskLogger::LogException knows these kinds too, in every layer: this
// part of the library teaches it them when the library is loaded.
class VESK_EXPORT CXercesLogger : public CVeskLogger
{
public:
    using CVeskLogger::CVeskLogger;
    using CVeskLogger::LogEvent;

    void LogEvent(const xercesc::OutOfMemoryException& e);
    void LogEvent(const xercesc::DOMException& e);
    void LogEvent(const xercesc::SAXException& e);
    void LogEvent(const xercesc::XMLException& e);
};

} // namespace vesk::common
