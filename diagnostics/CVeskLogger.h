#pragma once

#include "VeskExport.h"
#include "diagnostics/SeverityLevel.h"

#include <exception>
#include <string>

namespace vesk::common
{

// A logging site builds one of these on the stack with its own qualified
// function name and a severity, then feeds it one message or exception.
// Every call writes one record through CVeskLogFile.
class VESK_EXPORT CVeskLogger
{
public:
    CVeskLogger(const char* functionName, SeverityLevel severity = SeverityError);

    void LogEvent(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogEvent(const std::string& message);
    void LogEvent(const std::exception& e);

    // Only inside a handler: writes the formatted text (when format is not
    // null) and then the exception under handling; absorbs that exception.
    void LogException(const char* format = nullptr, ...) __attribute__((format(printf, 2, 3)));

    // Names the exception under handling that is no std::exception: called
    // inside LogException's handler, it puts the exception's text into text
    // and returns true for a kind it knows. The layer that uses a library
    // with exceptions of its own installs one (see protocol/CXercesLogger);
    // without one, such exceptions are "Unrecognized exception".
    using ExceptionDescriber = bool (*)(std::string& text);
    static void SetExceptionDescriber(ExceptionDescriber describer);

private:
    void LogMessage(const char* message);
    static const char* GetSeverityLevelDescription(SeverityLevel severity);

    std::string m_functionName;
    SeverityLevel m_severity;
};

} // namespace vesk::common
