#pragma once

#include "VeskExport.h"
#include "protocol/CRequestMessageBase.h"

#include <string>

namespace vesk::common
{

// Fetches the sign-up form, or an error page, that an installation that is
// not registered shows.
class VESK_EXPORT CRegisterFormRequestMessage : public CRequestMessageBase
{
public:
    CRegisterFormRequestMessage();

    // installFormResponse: a non-zero status gives 600 + status; the page of
    // the last registerForm or errorPage (a CDATA section) is kept.
    int ParseRetrieveMessage() override;

    std::string GetHtml() const { return m_html; }

private:
    std::string m_html;
};

} // namespace vesk::common
