#include "diagnostics/CVeskLogger.h"

#include "diagnostics/CVeskLogFile.h"
#include "diagnostics/StringFormat.h"

#include <atomic>
#include <cstdarg>

namespace vesk::common
{
namespace
{
std::atomic<CVeskLogger::ExceptionDescriber> g_describer{nullptr};

// The text of the exception under handling by the installed describer.
bool DescribeForeignException(std::string& text)
{
    const CVeskLogger::ExceptionDescriber describer = g_describer.load();
    return describer != nullptr && describer(text);
}
} // namespace

CVeskLogger::CVeskLogger(const char* functionName, SeverityLevel severity)
    : m_functionName(functionName != nullptr ? functionName : ""), m_severity(severity)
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
    catch (...)
    {
        std::string text;
        if (DescribeForeignException(text))
            LogEvent(text);
        else
            LogEvent("%s", "Unrecognized exception");
    }
}

void CVeskLogger::SetExceptionDescriber(ExceptionDescriber describer)
{
    g_describer.store(describer);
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
