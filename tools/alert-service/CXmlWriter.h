#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::service
{

// Writes one response document: the XML declaration, the root element and
// its children, one element per line. A value element holds exactly one
// text or CDATA node, because the client reads only an element's first node.
class CXmlWriter
{
public:
    explicit CXmlWriter(std::string_view root);

    // An element holding the value: as a CDATA section when it contains
    // markup characters (and no "]]>"), otherwise as escaped text.
    CXmlWriter& Value(std::string_view name, std::string_view value);
    // An element holding the value as one CDATA section; a "]]>" inside it
    // is written as "]]&gt;" so that the section stays whole.
    CXmlWriter& Cdata(std::string_view name, std::string_view value);
    // Starts an element with an optional attribute; Close ends it.
    CXmlWriter& Open(std::string_view name, std::string_view attribute = {},
                     std::string_view attributeValue = {});
    CXmlWriter& Close();
    CXmlWriter& Comment(std::string_view text);

    // Closes every open element, the root included, and returns the document.
    std::string Finish();

    static std::string Escape(std::string_view text);

private:
    void StartLine();

    std::string m_text;
    std::vector<std::string> m_open;
};

} // namespace vesk::service
