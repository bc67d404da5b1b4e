#include "diagnostics/CVeskLogger.h"

#include "diagnostics/CVeskLogFile.h"
#include "diagnostics/StringFormat.h"

#include <cstdarg>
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
} // namespace

CVeskLogger::CVeskLogger(const char* functionName, SeverityLevel severity, bool deleteMfcException)
    : m_functionName(functionName != nullptr ? functionName : ""), m_severity(severity),
      m_deleteMfcExceptions(deleteMfcException)
{
}

void CVeskLogger::LogEvent(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = FormatStringV(format, args);
    va_end(args);
    LogMessage(message.c_str());
}

void CVeskLogger::LogEvent(const std::string& message)
{
    LogMessage(message.c_str());
}

void CVeskLogger::LogEvent(const std::exception& e)
{
    LogMessage(e.what());
}

void CVeskLogger::LogEvent(const xercesc::OutOfMemoryException& e)
{
    LogMessage(TranscodeMessage(e.getMessage()).c_str());
}

void CVeskLogger::LogEvent(const xercesc::DOMException& e)
{
    LogMessage(TranscodeMessage(e.getMessage()).c_str());
}

void CVeskLogger::LogEvent(const xercesc::SAXException& e)
{
    LogMessage(TranscodeMessage(e.getMessage()).c_str());
}

void CVeskLogger::LogEvent(const xercesc::XMLException& e)
{
    LogMessage(TranscodeMessage(e.getMessage()).c_str());
}

void CVeskLogger::LogException(const char* format, ...)
{
    if (format != nullptr)
    {
        va_list args;
        va_start(args, format);
        const std::string message = FormatStringV(format, args);
        va_end(args);
        LogMessage(message.c_str());
    }
    // Outside a handler there is nothing to re-throw (and "throw;" would end
    // the program).
    if (std::current_exception() == nullptr)
        return;
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        LogEvent(e);
    }
    catch (const xercesc::OutOfMemoryException& e)
    {
        LogEvent(e);
    }
    catch (const xercesc::DOMException& e)
    {
        LogEvent(e);
    }
    catch (const xercesc::SAXException& e)
    {
        LogEvent(e);
    }
    catch (const xercesc::XMLException& e)
    {
        LogEvent(e);
    }
    catch (...)
    {
        LogEvent("%s", "Unrecognized exception");
    }
}

void CVeskLogger::LogMessage(const char* message)
{
    CVeskLogFile::Instance().LogPrintf("%s <%s()>: %s", GetSeverityLevelDescription(m_severity),
                                       m_functionName.c_str(), message != nullptr ? message : "");
}

const char* CVeskLogger::GetSeverityLevelDescription(SeverityLevel severity)
{
    switch (severity)
    {
    case SeverityNote:
        return "Note";
    case SeverityWarning:
        return "Warning";
    case SeverityError:
        return "Error";
    }
    return "";
}

} // namespace vesk::common
