#pragma once

#include <string>
#include <vector>

namespace vesk::test
{

// What a browser does with the first form of an HTML page: it keeps the
// hidden fields, lets the user type into the others and tick check boxes,
// and submits the fields in document order as an
// application/x-www-form-urlencoded body to the form's target.
class CFormSubmission
{
public:
    // Throws std::runtime_error when the page holds no form.
    explicit CFormSubmission(const std::string& html);

    // The form's target as written ("https://host:port/path") and its path.
    const std::string& Action() const { return m_action; }
    std::string Path() const;

    // The value of a field as the page gives it, entities decoded; throws
    // std::runtime_error for a field the form does not have.
    std::string Value(const std::string& name) const;
    // Types into a field or, for a check box, ticks it when value is its
    // own value (and clears it otherwise).
    void Fill(const std::string& name, const std::string& value);

    std::string Body() const;

private:
    struct SField
    {
        std::string name;
        std::string type;
        std::string value;
        bool checked = false;
    };

    SField& Find(const std::string& name);
    const SField& Find(const std::string& name) const;

    std::string m_action;
    std::vector<SField> m_fields;
};

} // namespace vesk::test
