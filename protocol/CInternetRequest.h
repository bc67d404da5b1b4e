#pragma once

#include "VeskExport.h"
#include "protocol/CInternetAddress.h"

#include <memory>
#include <string>

namespace vesk::common
{

// The catalogue of everything the system asks of the web: the fixed web
// links, the two registration pages and the server exchanges. For a request
// type it builds a new address from the address table and
// adds the request's keys, as a query string or as form post data.
class VESK_EXPORT CInternetRequest
{
public:
    // The values are the numbers the rest of the system stores and compares.
    enum type : int
    {
        RESERVE_FLIGHT = 0,
        RESERVE_CAR = 1,
        RESERVE_HOTEL = 2,
        RESERVE_CRUISE = 3,
        WEB_CHECK_IN = 4,
        FLIGHT_TRACKER = 5,
        TEXT_ALERTS = 6,
        LARKMOOR_WEB = 7,
        FLYER_CLUB = 8,
        HEADLINE_LINK = 9,
        TELL_A_FRIEND = 10,
        UPDATE_REGISTRATION = 11,
        GET_MESSAGES = 12,
        REQUEST_SESSION_ID = 13,
        INSTALLATION_FORM = 14,
        INSTALLATION_CONFIRMATION = 15,
        UNREGISTER = 16,
    };

    CInternetRequest() = default;
    CInternetRequest(const CInternetRequest&) = default;
    CInternetRequest& operator=(const CInternetRequest&) = default;
    ~CInternetRequest() = default;

    void SetInstallationID(const std::string& installationID) { m_installationID = installationID; }

    // Display text of a type for log messages; "Unknown" for any other value.
    static std::string GetEnum(type t);
    // A new address for the request, owned by the caller; null for a value
    // outside the catalogue. Throws what CInternetAddress construction throws
    // (for example for an empty configured URL).
    static std::unique_ptr<CInternetAddress> GetURL(type t);

private:
    std::string m_installationID;
};

// The operating-system name sent as "os". There is no such version call on
// this platform, so it is always the fallback "UnknownOS".
VESK_EXPORT std::string GetOSName();
// The name for a platform id and major/minor version as reported by the
// version call of the system the name table was made for.
VESK_EXPORT std::string GetOSNameFor(int platformId, unsigned long majorVersion,
                                     unsigned long minorVersion);

} // namespace vesk::common
