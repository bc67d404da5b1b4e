#include "protocol/CXmlLimitScanner.h"

#include <algorithm>

namespace vesk::common
{

std::string CXmlLimitScanner::Check(std::string_view document, const SResponseLimits& limits)
{
    return CXmlLimitScanner(document, limits).Run();
}

CXmlLimitScanner::CXmlLimitScanner(std::string_view document, const SResponseLimits& limits)
    : m_document(document), m_limits(limits)
{
}

std::string CXmlLimitScanner::Run()
{
    while ((m_at = m_document.find('<', m_at)) != std::string_view::npos)
    {
        std::string passed;
        if (StartsWith(m_at, "<!--"))
            SkipPast("-->", m_at + 4);
        else if (StartsWith(m_at, "<![CDATA["))
            SkipPast("]]>", m_at + 9);
        else if (StartsWith(m_at, "<?"))
            SkipPast("?>", m_at + 2);
        else if (StartsWith(m_at, "<!"))
            passed = Declaration();
        else if (StartsWith(m_at, "</"))
            EndTag();
        else
            passed = StartTag();
        if (!passed.empty())
            return passed;
    }
    return std::string();
}

void CXmlLimitScanner::SkipPast(std::string_view terminator, std::size_t from)
{
    const std::size_t end = m_document.find(terminator, from);
    m_at = end == std::string_view::npos ? m_document.size() : end + terminator.size();
}

std::string CXmlLimitScanner::StartTag()
{
    const std::size_t start = m_at;
    if (++m_elements > m_limits.maxElements)
        return Passed("elements", m_limits.maxElements);
    std::size_t attributes = 0;
    char quote = 0;
    std::size_t i = m_at + 1;
    for (; i < m_document.size(); ++i)
    {
        const char c = m_document[i];
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '=' && ++attributes > m_limits.maxAttributesPerElement)
            return Passed("attributes on one element", m_limits.maxAttributesPerElement);
        else if (c == '>')
            break;
    }
    m_at = i + 1;
    const bool empty = i < m_document.size() && i > start + 1 && m_document[i - 1] == '/';
    if (!empty && ++m_depth > m_limits.maxDepth)
    {
        m_at = start;
        return Passed("levels of nested elements", m_limits.maxDepth);
    }
    return std::string();
}

void CXmlLimitScanner::EndTag()
{
    if (m_depth > 0)
        --m_depth;
    SkipPast(">", m_at + 2);
}

// A document type declaration, with its internal subset between brackets:
// quoted literals and comments may hold any bracket.
std::string CXmlLimitScanner::Declaration()
{
    const std::size_t start = m_at;
    char quote = 0;
    bool inSubset = false;
    std::size_t i = m_at + 2;
    for (; i < m_document.size(); ++i)
    {
        if (i - start > m_limits.maxDeclarationBytes)
        {
            m_at = start;
            return Passed("bytes of a declaration", m_limits.maxDeclarationBytes);
        }
        const char c = m_document[i];
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (inSubset && StartsWith(i, "<!--"))
            i = std::min(m_document.find("-->", i + 4), m_document.size()) + 2;
        else if (c == '[')
            inSubset = true;
        else if (c == ']')
            inSubset = false;
        else if (c == '>' && !inSubset)
            break;
    }
    m_at = i + 1;
    return std::string();
}

std::string CXmlLimitScanner::Passed(const char* what, std::size_t limit) const
{
    return "The response passes the limit of " + std::to_string(limit) + " " + what + " at byte " +
           std::to_string(m_at);
}

} // namespace vesk::common
