#pragma once

#include "VeskExport.h"
#include "protocol/CInternetAddress.h"

#include <vector>

namespace vesk::common
{

class CConfiguration;

// The base address of each request type: slots 0-8 hold the fixed web
// links of the string table (310-318), slot 9 the service's "Message URL"
// and slot 11 the "Registration URL" of the configuration. Built once and
// never changed, so any thread may read it.
class VESK_EXPORT CAddressTable
{
public:
    static constexpr int MessageURLSlot = 9;
    static constexpr int RegistrationURLSlot = 11;

    // Throws what CInternetAddress construction throws.
    explicit CAddressTable(const CConfiguration& config);
    // The table of CConfiguration::Instance(), built on the first call; a
    // call after a throw tries again.
    static const CAddressTable& Instance();

    // Slots 0-11; other slots give an empty address.
    const CInternetAddress& Get(int slot) const;

private:
    void Set(int slot, const std::string& url);

    std::vector<CInternetAddress> m_addresses;
};

} // namespace vesk::common
