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
};

} // namespace vesk::common
