#pragma once

#include "VeskExport.h"
#include "protocol/CResponseLimits.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk::common
{

// One linear pass over a document before the XML parser sees it, counting
// what makes the parser slow: nesting depth, attributes per element,
// elements, and the size of a document type declaration. The counts are
// upper bounds of what the parser would meet (an attribute needs an "="
// outside quotes, an element a start tag outside comments, CDATA sections
// and processing instructions); what is not well-formed is left for the
// parser to refuse.
class VESK_EXPORT CXmlLimitScanner
{
public:
    // "" when the document keeps within the limits; otherwise which limit
    // it passes and where, for the log.
    static std::string Check(std::string_view document, const SResponseLimits& limits);

private:
    CXmlLimitScanner(std::string_view document, const SResponseLimits& limits);

    std::string Run();
    // Each takes the markup that starts at m_at and moves past it; the
    // ones that count return "" or the limit passed.
    std::string StartTag();
    void EndTag();
    std::string Declaration();
    void SkipPast(std::string_view terminator, std::size_t from);
    bool StartsWith(std::size_t at, std::string_view prefix) const
    {
        return m_document.compare(at, prefix.size(), prefix) == 0;
    }
    std::string Passed(const char* what, std::size_t limit) const;

    std::string_view m_document;
    const SResponseLimits& m_limits;
    std::size_t m_at = 0;
    std::size_t m_depth = 0;
    std::size_t m_elements = 0;
};

} // namespace vesk::common
