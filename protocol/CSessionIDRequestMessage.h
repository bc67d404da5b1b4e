#pragma once

#include "VeskExport.h"
#include "protocol/CRequestMessageBase.h"

#include <string>

namespace vesk::common
{

// Asks the service for a short-lived session identifier (POST over HTTPS).
class VESK_EXPORT CSessionIDRequestMessage : public CRequestMessageBase
{
public:
    CSessionIDRequestMessage();

    // createSessionResponse: a non-zero status gives 400 + status and ends
    // the reading; disc holds the identifier.
    int ParseRetrieveMessage() override;

    std::string GetSessionID() const { return m_sessionID; }

    // What joins a session identifier to the address of a page it opens.
    static constexpr const char* AddressKey = "&disc=";

private:
    std::string m_sessionID;
};

} // namespace vesk::common
