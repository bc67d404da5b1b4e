#include "protocol/CAddressTable.h"

#include "config/CConfiguration.h"
#include "config/CStringTable.h"

namespace vesk::common
{

CAddressTable::CAddressTable(const CConfiguration& config)
{
    for (int slot = 0; slot <= 8; ++slot)
        Set(slot, CStringTable::Get(310 + slot));
    Set(MessageURLSlot, config.GetMessageURL());
    Set(RegistrationURLSlot, config.GetRegistrationURL());
}

const CAddressTable& CAddressTable::Instance()
{
    static const CAddressTable table(CConfiguration::Instance());
    return table;
}

void CAddressTable::Set(int slot, const std::string& url)
{
    CInternetAddress address(url);
    // Build the cached URL now: the table is read by several threads at once
    // later, and a first GetQualifiedAddress() would write the cache.
    address.GetQualifiedAddress();
    if (m_addresses.size() < static_cast<std::size_t>(slot) + 1)
        m_addresses.resize(static_cast<std::size_t>(slot) + 1);
    m_addresses[static_cast<std::size_t>(slot)] = address;
}

const CInternetAddress& CAddressTable::Get(int slot) const
{
    static const CInternetAddress empty;
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_addresses.size())
        return empty;
    return m_addresses[static_cast<std::size_t>(slot)];
}

} // namespace vesk::common
