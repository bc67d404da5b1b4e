#include "alert-service/CSignUpForm.h"

#include <algorithm>
#include <cctype>

namespace vesk::service
{
namespace
{
constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxEmailLength = 100;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool HasControlCharacters(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

bool IsValidName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxNameLength && !HasControlCharacters(name);
}

bool IsAirportCode(const std::string& code)
{
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isupper(c); });
}

bool IsFlyerNumber(const std::string& number)
{
    return number.size() >= 6 && number.size() <= 12 &&
           std::all_of(number.begin(), number.end(),
                       [](unsigned char c) { return std::isdigit(c); });
}
} // namespace

CSignUpForm CSignUpForm::FromForm(const CFormData& data)
{
    CSignUpForm form;
    form.firstName = Trimmed(data.Get("firstName"));
    form.lastName = Trimmed(data.Get("lastName"));
    form.email = Trimmed(data.Get("email"));
    form.homeAirport = Trimmed(data.Get("homeAirport"));
    std::transform(form.homeAirport.begin(), form.homeAirport.end(), form.homeAirport.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    form.flyerNumber = Trimmed(data.Get("flyerNumber"));
    form.consent = !data.Get("consent").empty();
    form.os = data.Get("os");
    form.version = data.Get("version");
    return form;
}

bool CSignUpForm::IsValidEmail(const std::string& email)
{
    if (email.empty() || email.size() > kMaxEmailLength || HasControlCharacters(email))
        return false;
    if (email.find_first_of(" <>\"'") != std::string::npos)
        return false;
    const size_t at = email.find('@');
    if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos)
        return false;
    const std::string domain = email.substr(at + 1);
    const size_t dot = domain.find('.');
    return dot != std::string::npos && dot > 0 && domain.back() != '.';
}

std::vector<std::string> CSignUpForm::Validate(bool requireConsent) const
{
    std::vector<std::string> errors;
    if (!IsValidName(firstName))
        errors.emplace_back("Please enter your first name (up to 40 characters).");
    if (!IsValidName(lastName))
        errors.emplace_back("Please enter your last name (up to 40 characters).");
    if (!IsValidEmail(email))
        errors.emplace_back("Please enter a valid e-mail address, such as name@example.com.");
    if (!IsAirportCode(homeAirport))
        errors.emplace_back("Please enter your home airport as a three-letter code, such as BOS.");
    if (!flyerNumber.empty() && !IsFlyerNumber(flyerNumber))
        errors.emplace_back("A Flyer Club number has 6 to 12 digits; leave it empty if you have "
                            "none.");
    if (requireConsent && !consent)
        errors.emplace_back("Please agree to receive headlines so that we can send them to you.");
    return errors;
}

} // namespace vesk::service
