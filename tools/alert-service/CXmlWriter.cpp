#include "alert-service/CXmlWriter.h"
#include "alert-service/CHtml.h"

namespace vesk::service
{
namespace
{
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

CXmlWriter::CXmlWriter(std::string_view root)
{
    m_text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Open(root);
}

CXmlWriter& CXmlWriter::Value(std::string_view name, std::string_view value)
{
    const bool markup = value.find_first_of("<>&") != std::string_view::npos;
    if (markup && value.find("]]>") == std::string_view::npos)
        return Cdata(name, value);
    StartLine();
    m_text += "<" + std::string(name) + ">" + Escape(value) + "</" + std::string(name) + ">\n";
    return *this;
}

CXmlWriter& CXmlWriter::Cdata(std::string_view name, std::string_view value)
{
    std::string body(value);
    ReplaceAll(body, "]]>", "]]&gt;");
    StartLine();
    m_text += "<" + std::string(name) + "><![CDATA[" + body + "]]></" + std::string(name) + ">\n";
    return *this;
}

CXmlWriter& CXmlWriter::Open(std::string_view name, std::string_view attribute,
                             std::string_view attributeValue)
{
    StartLine();
    m_text += "<" + std::string(name);
    if (!attribute.empty())
        m_text += " " + std::string(attribute) + "=\"" + Escape(attributeValue) + "\"";
    m_text += ">\n";
    m_open.emplace_back(name);
    return *this;
}

CXmlWriter& CXmlWriter::Close()
{
    if (m_open.empty())
        return *this;
    const std::string name = m_open.back();
    m_open.pop_back();
    StartLine();
    m_text += "</" + name + ">\n";
    return *this;
}

CXmlWriter& CXmlWriter::Comment(std::string_view text)
{
    std::string body(text);
    ReplaceAll(body, "--", "- -");
    StartLine();
    m_text += "<!-- " + body + " -->\n";
    return *this;
}

std::string CXmlWriter::Finish()
{
    while (!m_open.empty())
        Close();
    return m_text;
}

std::string CXmlWriter::Escape(std::string_view text)
{
    // The markup characters and both quotes, as for HTML text and attributes.
    return CHtml::Escape(text);
}

void CXmlWriter::StartLine()
{
    m_text.append(2 * m_open.size(), ' ');
}

} // namespace vesk::service
