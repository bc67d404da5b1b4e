#include "page/CNavigationPolicy.h"

#include "ClientIds.h"

namespace vesk::client
{

CNavigationPolicy::Action CNavigationPolicy::Decide(int navigationMode, bool formSubmission,
                                                    bool byUser)
{
    switch (navigationMode)
    {
    case NavRegisterFormCommError:
    case NavConfirmInstallCommError:
        return byUser ? Poll : Refuse;
    case NavRegistrationForm:
        // The user's own submission reaches the engine through the form
        // capture; a link the user follows opens outside.
        if (!byUser)
            return Refuse;
        return formSubmission ? Nothing : OpenLink;
    default:
        // The headline page, the status pages and the service's own pages
        // shown while registering: a link the user follows opens outside.
        return byUser && !formSubmission ? OpenLink : Refuse;
    }
}

} // namespace vesk::client
