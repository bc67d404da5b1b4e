#include "protocol/CXmlLimitScanner.h"

namespace vesk::common
{

std::string CXmlLimitScanner::Check(std::string_view document, const SResponseLimits& limits)
{
    CForwardText text(document);
    return Check(text, limits);
}

std::string CXmlLimitScanner::Check(CForwardText& document, const SResponseLimits& limits)
{
    return CXmlLimitScanner(document, limits).Run();
}

CXmlLimitScanner::CXmlLimitScanner(CForwardText& document, const SResponseLimits& limits)
    : m_document(document), m_limits(limits)
{
}

std::string CXmlLimitScanner::Run()
{
    while ((m_at = m_document.Find('<', m_at)) != CForwardText::npos)
    {
        std::string passed;
        if (m_document.StartsWith(m_at, "<!--"))
            SkipPast("-->", m_at + 4);
        else if (m_document.StartsWith(m_at, "<![CDATA["))
            SkipPast("]]>", m_at + 9);
        else if (m_document.StartsWith(m_at, "<?"))
            SkipPast("?>", m_at + 2);
        else if (m_document.StartsWith(m_at, "<!"))
            passed = Declaration();
        else if (m_document.StartsWith(m_at, "</"))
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
    const std::size_t end = m_document.Find(terminator, from);
    m_at = end == CForwardText::npos ? m_document.Size() : end + terminator.size();
}

std::string CXmlLimitScanner::StartTag()
{
    const std::size_t start = m_at;
    if (++m_elements > m_limits.maxElements)
        return Passed("elements", m_limits.maxElements);
    std::size_t attributes = 0;
    char quote = 0;
    std::size_t i = m_at + 1;
    for (; m_document.Has(i); ++i)
    {
        const char c = m_document.At(i);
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
    const bool empty = m_document.Has(i) && i > start + 1 && m_document.At(i - 1) == '/';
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
    for (; m_document.Has(i); ++i)
    {
        if (i - start > m_limits.maxDeclarationBytes)
        {
            m_at = start;
            return Passed("bytes of a declaration", m_limits.maxDeclarationBytes);
        }
        const char c = m_document.At(i);
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (inSubset && m_document.StartsWith(i, "<!--"))
            i = SkipIndex(m_document.Find("-->", i + 4)) + 2;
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

// Where a search ends: the offset found, or the end of the document (read
// only then, since reading it lets go of what lies before).
std::size_t CXmlLimitScanner::SkipIndex(std::size_t found)
{
    return found == CForwardText::npos ? m_document.Size() : found;
}

std::string CXmlLimitScanner::Passed(const char* what, std::size_t limit) const
{
    return "The response passes the limit of " + std::to_string(limit) + " " + what + " at byte " +
           std::to_string(m_at);
}

} // namespace vesk::common
