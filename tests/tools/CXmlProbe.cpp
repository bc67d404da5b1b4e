#include "tools/CXmlProbe.h"

namespace vesk::test
{
namespace
{
struct Tag
{
    enum Kind
    {
        Start,
        End,
        Empty,
    } kind;
    std::string name;
    size_t begin; // at "<"
    size_t end;   // after ">"
};

// Splits a document into its tags; false when a construct is not closed.
bool Scan(std::string_view xml, std::vector<Tag>& tags)
{
    size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos)
    {
        const std::string_view rest = xml.substr(at);
        std::string_view closer = ">";
        if (rest.rfind("<?", 0) == 0)
            closer = "?>";
        else if (rest.rfind("<!--", 0) == 0)
            closer = "-->";
        else if (rest.rfind("<![CDATA[", 0) == 0)
            closer = "]]>";
        const size_t close = xml.find(closer, at + 1);
        if (close == std::string_view::npos)
            return false;
        const size_t end = close + closer.size();
        if (closer == ">")
        {
            const bool isEnd = xml[at + 1] == '/';
            const bool isEmpty = xml[close - 1] == '/';
            const size_t nameStart = at + (isEnd ? 2 : 1);
            const size_t nameEnd = xml.find_first_of(" \t\r\n/>", nameStart);
            tags.push_back(Tag{isEnd ? Tag::End : (isEmpty ? Tag::Empty : Tag::Start),
                               std::string(xml.substr(nameStart, nameEnd - nameStart)), at, end});
        }
        at = end;
    }
    return true;
}
} // namespace

bool CXmlProbe::IsWellFormed(std::string_view xml)
{
    std::vector<Tag> tags;
    if (!Scan(xml, tags) || tags.empty())
        return false;
    std::vector<std::string> open;
    size_t roots = 0;
    for (const Tag& tag : tags)
    {
        if (open.empty() && tag.kind != Tag::End)
            ++roots;
        if (tag.kind == Tag::Start)
            open.push_back(tag.name);
        else if (tag.kind == Tag::End)
        {
            if (open.empty() || open.back() != tag.name)
                return false;
            open.pop_back();
        }
    }
    return open.empty() && roots == 1;
}

std::string CXmlProbe::Root(std::string_view xml)
{
    std::vector<Tag> tags;
    Scan(xml, tags);
    return tags.empty() ? std::string() : tags.front().name;
}

std::vector<std::string> CXmlProbe::Children(std::string_view xml)
{
    std::vector<Tag> tags;
    Scan(xml, tags);
    std::vector<std::string> names;
    int depth = 0;
    for (const Tag& tag : tags)
    {
        if (tag.kind != Tag::End && depth == 1)
            names.push_back(tag.name);
        depth += tag.kind == Tag::Start ? 1 : (tag.kind == Tag::End ? -1 : 0);
    }
    return names;
}

std::optional<std::string> CXmlProbe::Value(std::string_view xml, std::string_view name)
{
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const size_t start = xml.find(open);
    if (start == std::string_view::npos)
        return std::nullopt;
    const size_t from = start + open.size();
    const size_t end = xml.find(close, from);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view value = xml.substr(from, end - from);
    constexpr std::string_view kCdataOpen = "<![CDATA[";
    if (value.rfind(kCdataOpen, 0) == 0 && value.size() >= kCdataOpen.size() + 3)
        value = value.substr(kCdataOpen.size(), value.size() - kCdataOpen.size() - 3);
    return std::string(value);
}

bool CXmlProbe::IsCdata(std::string_view xml, std::string_view name)
{
    return xml.find("<" + std::string(name) + "><![CDATA[") != std::string_view::npos;
}

std::optional<std::string> CXmlProbe::Element(std::string_view xml, std::string_view startTag)
{
    const size_t start = xml.find("<" + std::string(startTag));
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string name(startTag.substr(0, startTag.find(' ')));
    const size_t end = xml.find("</" + name + ">", start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(xml.substr(start, end + name.size() + 3 - start));
}

} // namespace vesk::test
