#pragma once

#include "VeskExport.h"
#include "protocol/CRequestMessageBase.h"

namespace vesk::common
{

// Tells the service that the installation is being removed.
class VESK_EXPORT CUnregisterRequestMessage : public CRequestMessageBase
{
public:
    CUnregisterRequestMessage();

    // unregisterResponse: the first status that holds text decides; a
    // non-zero value gives 300 + status.
    int ParseRetrieveMessage() override;

    // Removes the maker folder with all of the program's per-user data (the
    // settings, the headline files, the updates and the log). Nothing is
    // removed unless the configured data path lies in the maker folder
    // directly under the per-user data folder. Never throws.
    void CleanUpPath();
};

} // namespace vesk::common
