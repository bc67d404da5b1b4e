#include "protocol/CXercesLogger.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

namespace vesk::common
{
namespace
{
// The parser's UTF-16 text in the local code page. Before the parser's
// platform is initialised (or after it ended) there is no transcoder; then
// ASCII passes through and everything else becomes "?".
std::string TranscodeMessage(const XMLCh* text)
{
    if (text == nullptr)
        return std::string();
    if (xercesc::XMLPlatformUtils::fgTransService == nullptr)
    {
        std::string plain;
        for (const XMLCh* c = text; *c != 0; ++c)
            plain += *c < 0x80 ? static_cast<char>(*c) : '?';
        return plain;
    }
    char* local = nullptr;
    try
    {
        local = xercesc::XMLString::transcode(text);
    }
    catch (...)
    {
        return std::string();
    }
    std::string message = local != nullptr ? local : "";
    xercesc::XMLString::release(&local);
    return message;
}

// Called by CVeskLogger::LogException inside its handler.
bool DescribeXercesException(std::string& text)
{
    try
    {
        throw;
    }
    catch (const xercesc::OutOfMemoryException& e)
    {
        text = TranscodeMessage(e.getMessage());
    }
    catch (const xercesc::DOMException& e)
    {
        text = TranscodeMessage(e.getMessage());
    }
    catch (const xercesc::SAXException& e)
    {
        text = TranscodeMessage(e.getMessage());
    }
    catch (const xercesc::XMLException& e)
    {
        text = TranscodeMessage(e.getMessage());
    }
    catch (...)
    {
        return false;
    }
    return true;
}

// Every object file of the shared library is loaded with it, so this runs
// before any code of the library can log.
[[maybe_unused]] const bool g_describerInstalled =
    (CVeskLogger::SetExceptionDescriber(&DescribeXercesException), true);
} // namespace

void CXercesLogger::LogEvent(const xercesc::OutOfMemoryException& e)
{
    LogEvent(TranscodeMessage(e.getMessage()));
}

void CXercesLogger::LogEvent(const xercesc::DOMException& e)
{
    LogEvent(TranscodeMessage(e.getMessage()));
}

void CXercesLogger::LogEvent(const xercesc::SAXException& e)
{
    LogEvent(TranscodeMessage(e.getMessage()));
}

void CXercesLogger::LogEvent(const xercesc::XMLException& e)
{
    LogEvent(TranscodeMessage(e.getMessage()));
}

} // namespace vesk::common
