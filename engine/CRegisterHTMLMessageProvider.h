#pragma once

#include "VeskExport.h"
#include "engine/CEngine.h"

#include <string>

namespace vesk::common
{

// The status pages an installation that is not registered shows while the
// sign-up form is fetched or sent: a centred grey note, and for the two
// communication errors a note with a Retry button that posts to "/retry".
class VESK_EXPORT CRegisterHTMLMessageProvider
{
public:
    // The page of a registration step; empty for RegisterFormReady and for
    // any value outside the steps (those show the server's own page).
    static std::string GetRegisterMessage(CEngine::RegisterProcessState state);

    CRegisterHTMLMessageProvider() = delete;

private:
    // Each gives the empty page for id 0 and otherwise the templates around
    // the string-table text of id.
    static std::string ConstructHtmlMessageFromStringID(unsigned int id);
    static std::string ConstructRequestRegisterFormCommErrorHtmlMessage(unsigned int id);
    static std::string ConstructConfirmInstallCommErrorHtmlMessage(unsigned int id);
    static std::string ConstructRetryHtmlMessage(unsigned int id, const char* inputEnd);

    friend class CRegisterHTMLMessageProviderTestPeer;
};

} // namespace vesk::common
