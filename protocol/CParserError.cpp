#include "protocol/CParserError.h"

#include "protocol/CTranscodedString.h"
#include "protocol/CXercesLogger.h"

#include <xercesc/sax/SAXParseException.hpp>

namespace vesk::common
{
namespace
{
// Writes the report with file, line and column, then the exception itself.
void LogReport(const char* functionName, SeverityLevel severity, const char* format,
               const xercesc::SAXParseException& e)
{
    const CTranscodedString file(e.getSystemId());
    const CTranscodedString message(e.getMessage());
    CXercesLogger logger(functionName, severity);
    logger.LogEvent(format, file.c_str(), static_cast<int>(e.getLineNumber()),
                    static_cast<int>(e.getColumnNumber()), message.c_str());
    logger.LogEvent(static_cast<const xercesc::SAXException&>(e));
}
} // namespace

void CParserError::warning(const xercesc::SAXParseException& e)
{
    LogReport("vesk::common::CParserError::warning", SeverityWarning,
              "Warning at file: %s, line: %d, char: %d, Message %s", e);
}

void CParserError::error(const xercesc::SAXParseException& e)
{
    m_hasErrors = true;
    LogReport("vesk::common::CParserError::error", SeverityError,
              "Error at file: %s, line: %d, char: %d, Message: %s", e);
    throw xercesc::SAXParseException(e);
}

void CParserError::fatalError(const xercesc::SAXParseException& e)
{
    m_hasErrors = true;
    LogReport("vesk::common::CParserError::fatalError", SeverityError,
              "Fatal error at file: %s, line: %d, char: %d, Message: %s", e);
    throw xercesc::SAXParseException(e);
}

void CParserError::resetErrors()
{
    m_hasErrors = false;
}

} // namespace vesk::common
