#pragma once

#include "alert-service/CSignUpForm.h"

#include <span>
#include <string>
#include <string_view>

namespace vesk::service
{

// The sign-up page the client shows in its headline window. Its form posts
// to actionUrl; when errors are given they are listed above the form, which
// keeps what the customer had written.
class CSignUpPage
{
public:
    static std::string Render(const CSignUpForm& values, std::span<const std::string> errors,
                              std::string_view actionUrl);
};

} // namespace vesk::service
