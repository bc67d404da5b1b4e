#pragma once

#include "alert-service/CRegistration.h"
#include "alert-service/CSignUpForm.h"

#include <span>
#include <string>
#include <string_view>

namespace vesk::service
{

// What a tell-a-friend form holds.
struct CReferral
{
    std::string friendName;
    std::string friendEmail;
    std::string message;
};

// The pages an installation's customer opens in the browser with a session
// identifier: welcome, tell-a-friend and update-registration. Each form
// posts back to the registration address with its action and the session.
class CRegistrationPages
{
public:
    static std::string Welcome(const CRegistration& registration, std::string_view registerUrl,
                               std::string_view disc);
    static std::string ReferralForm(const CRegistration& registration, const CReferral& values,
                                    std::span<const std::string> errors,
                                    std::string_view registerUrl, std::string_view disc);
    static std::string ReferralSent(const CRegistration& registration, const CReferral& referral);
    static std::string UpdateForm(const CSignUpForm& values, std::span<const std::string> errors,
                                  std::string_view registerUrl, std::string_view disc);
    static std::string UpdateSaved(const CRegistration& registration, std::string_view registerUrl,
                                   std::string_view disc);
};

} // namespace vesk::service
