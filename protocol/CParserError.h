#pragma once

#include "VeskExport.h"

#include <xercesc/sax/ErrorHandler.hpp>

namespace vesk::common
{

// Error handler of the response parser: logs every report with its place in
// the file; errors and fatal errors stop the parse by throwing the report.
class VESK_EXPORT CParserError : public xercesc::ErrorHandler
{
public:
    CParserError() = default;
    ~CParserError() override = default;

    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;
    void resetErrors() override;

    bool HasErrors() const { return m_hasErrors; }

private:
    bool m_hasErrors = false;
};

} // namespace vesk::common
