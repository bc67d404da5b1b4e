#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::test
{

// Just enough XML reading to check the service's answers: well-formedness
// (tags balanced, one root), the root's name, the names of its children and
// the value of an element.
class CXmlProbe
{
public:
    static bool IsWellFormed(std::string_view xml);
    static std::string Root(std::string_view xml);
    // Names of the root's child elements, in document order.
    static std::vector<std::string> Children(std::string_view xml);
    // The content of the first element called name (a CDATA section
    // unwrapped), or nullopt when there is none.
    static std::optional<std::string> Value(std::string_view xml, std::string_view name);
    static bool IsCdata(std::string_view xml, std::string_view name);
    // The whole first element whose start tag begins with startTag, such as
    // "headline id=\"alpha\"".
    static std::optional<std::string> Element(std::string_view xml, std::string_view startTag);
};

} // namespace vesk::test
