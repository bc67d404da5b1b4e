#pragma once

#include "alert-service/CFormData.h"

#include <string>
#include <vector>

namespace vesk::service
{

// What a customer writes into the sign-up form (and later into the
// update-registration form), read from the submitted form data.
struct CSignUpForm
{
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string homeAirport; // three-letter code, upper case
    std::string flyerNumber; // optional, digits only
    bool consent = false;
    // Echoed by the sign-up page from the client's form request.
    std::string os;
    std::string version;

    // Values are trimmed and the airport code is put in upper case.
    static CSignUpForm FromForm(const CFormData& data);

    // One message per wrong field, in the form's order; empty when the form
    // can be accepted. Consent is asked for only when enrolling.
    std::vector<std::string> Validate(bool requireConsent) const;

    // One "@" with something before it and a dotted domain after it, no
    // blanks or quotes, at most 100 characters.
    static bool IsValidEmail(const std::string& email);
};

} // namespace vesk::service
