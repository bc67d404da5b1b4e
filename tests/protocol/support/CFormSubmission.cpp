#include "protocol/support/CFormSubmission.h"

#include <cctype>
#include <regex>
#include <stdexcept>
#include <utility>

namespace vesk::test
{
namespace
{
// The few entities the pages write into attribute values.
std::string DecodeEntities(std::string text)
{
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities)
    {
        const std::string from(entity);
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + 1))
            text.replace(at, from.size(), character);
    }
    return text;
}

// The attribute of one tag, "" when the tag has none of that name.
std::string Attribute(const std::string& tag, const std::string& name)
{
    const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(tag, match, pattern))
        return "";
    return DecodeEntities(match[1].str());
}

// A browser's encoding of form values: blanks as "+", everything but
// letters, digits and "*-._" as %XX.
std::string Encode(const std::string& text)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text)
    {
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            out += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return out;
}
} // namespace

CFormSubmission::CFormSubmission(const std::string& html)
{
    const std::size_t start = html.find("<form");
    const std::size_t end = html.find("</form>", start);
    if (start == std::string::npos || end == std::string::npos)
        throw std::runtime_error("the page holds no form");
    const std::string form = html.substr(start, end - start);
    m_action = Attribute(form.substr(0, form.find('>')), "action");

    const std::regex input("<input[^>]*>");
    for (auto it = std::sregex_iterator(form.begin(), form.end(), input);
         it != std::sregex_iterator(); ++it)
    {
        const std::string tag = it->str();
        SField field{Attribute(tag, "name"), Attribute(tag, "type"), Attribute(tag, "value")};
        field.checked = std::regex_search(tag, std::regex("\\schecked[\\s>]"));
        if (!field.name.empty())
            m_fields.push_back(field);
    }
}

std::string CFormSubmission::Path() const
{
    const std::size_t scheme = m_action.find("://");
    if (scheme == std::string::npos)
        return m_action;
    const std::size_t path = m_action.find('/', scheme + 3);
    return path == std::string::npos ? "/" : m_action.substr(path);
}

std::string CFormSubmission::Value(const std::string& name) const
{
    return Find(name).value;
}

void CFormSubmission::Fill(const std::string& name, const std::string& value)
{
    SField& field = Find(name);
    if (field.type == "checkbox")
        field.checked = value == field.value;
    else
        field.value = value;
}

std::string CFormSubmission::Body() const
{
    std::string body;
    for (const SField& field : m_fields)
    {
        if (field.type == "checkbox" && !field.checked)
            continue;
        if (!body.empty())
            body += '&';
        body += Encode(field.name) + "=" + Encode(field.value);
    }
    return body;
}

CFormSubmission::SField& CFormSubmission::Find(const std::string& name)
{
    return const_cast<SField&>(std::as_const(*this).Find(name));
}

const CFormSubmission::SField& CFormSubmission::Find(const std::string& name) const
{
    for (const SField& field : m_fields)
        if (field.name == name)
            return field;
    throw std::runtime_error("the form has no field \"" + name + "\"");
}

} // namespace vesk::test
