#include "protocol/CInternetRequest.h"

#include "config/CConfiguration.h"
#include "protocol/CAddressTable.h"

#include <initializer_list>

namespace vesk::common
{
namespace
{
enum class Key
{
    Action,
    InstallId,
    Cksum,
    Os,
    Version,
};

enum class Carrier
{
    None,
    Query,
    Post,
};

struct Row
{
    const char* text;
    int slot;
    Carrier carrier;
    std::initializer_list<Key> keys;
};

// One row per type, in the order of the enumeration. The key order of a row
// is the order in which its pairs are written.
const Row kRows[] = {
    {"Reserve Flight", 0, Carrier::None, {}},
    {"Reserve Car", 1, Carrier::None, {}},
    {"Reserve Hotel", 2, Carrier::None, {}},
    {"Reserve Cruise", 3, Carrier::None, {}},
    {"Web Check-In", 4, Carrier::None, {}},
    {"Flight Tracker", 5, Carrier::None, {}},
    {"Text Alerts", 6, Carrier::None, {}},
    {"Larkmoor Web", 7, Carrier::None, {}},
    {"Flyer Club", 8, Carrier::None, {}},
    {"Unknown", CAddressTable::MessageURLSlot, Carrier::None, {}},
    {"Tell A Friend",
     CAddressTable::RegistrationURLSlot,
     Carrier::Query,
     {Key::Action, Key::Os, Key::Version}},
    {"Update Registration",
     CAddressTable::RegistrationURLSlot,
     Carrier::Query,
     {Key::Action, Key::Os, Key::Version}},
    {"Get Messages",
     CAddressTable::MessageURLSlot,
     Carrier::Post,
     {Key::Action, Key::InstallId, Key::Cksum, Key::Os, Key::Version}},
    {"Request a session ID",
     CAddressTable::MessageURLSlot,
     Carrier::Post,
     {Key::Action, Key::InstallId, Key::Cksum, Key::Version, Key::Os}},
    {"Installation Form",
     CAddressTable::MessageURLSlot,
     Carrier::Query,
     {Key::Action, Key::Os, Key::Version}},
    {"Installation Confirmation", CAddressTable::MessageURLSlot, Carrier::None, {}},
    {"Unregister",
     CAddressTable::MessageURLSlot,
     Carrier::Post,
     {Key::Action, Key::InstallId, Key::Cksum, Key::Version}},
};

constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

const Row* FindRow(CInternetRequest::type t)
{
    const int index = static_cast<int>(t);
    return index >= 0 && index < kRowCount ? &kRows[index] : nullptr;
}

const std::string& ActionFor(CInternetRequest::type t, const CConfiguration& config)
{
    switch (t)
    {
    case CInternetRequest::TELL_A_FRIEND:
        return config.GetTellAFriendURLAction();
    case CInternetRequest::UPDATE_REGISTRATION:
        return config.GetUpdateRegistrationURLAction();
    case CInternetRequest::GET_MESSAGES:
        return config.GetGetMessagesURLAction();
    case CInternetRequest::REQUEST_SESSION_ID:
        return config.GetCreateSessionURLAction();
    case CInternetRequest::INSTALLATION_FORM:
        return config.GetInstallFormURLAction();
    default:
        return config.GetUnregisterURLAction();
    }
}

const char* NameOf(Key key)
{
    switch (key)
    {
    case Key::Action:
        return "action";
    case Key::InstallId:
        return "installId";
    case Key::Cksum:
        return "cksum";
    case Key::Os:
        return "os";
    default:
        return "version";
    }
}

std::string ValueOf(Key key, CInternetRequest::type t, const CConfiguration& config)
{
    switch (key)
    {
    case Key::Action:
        return ActionFor(t, config);
    case Key::InstallId:
        return config.Registration().GetInstallationID();
    case Key::Cksum:
        return config.Registration().GetChecksum();
    case Key::Os:
        return GetOSName();
    default:
        return config.GetVersion();
    }
}

void AddKeys(const Row& row, CInternetRequest::type t, CInternetAddress& address)
{
    const CConfiguration& config = CConfiguration::Instance();
    for (Key key : row.keys)
    {
        const std::string value = ValueOf(key, t, config);
        if (row.carrier == Carrier::Query)
            address.AddQueryStringKeyValuePair(NameOf(key), value);
        else
            address.AddPostDataKeyValuePair(NameOf(key), value);
    }
}

// Platform ids of the version call the name table was made for.
constexpr int kPlatform9x = 1;
constexpr int kPlatformNT = 2;

std::string NameFor9x(unsigned long minorVersion)
{
    switch (minorVersion)
    {
    case 0:
        return "Win95";
    case 10:
        return "Win98";
    case 90:
        return "WinME";
    default:
        return "UnknownOS";
    }
}

std::string NameForNT(unsigned long majorVersion, unsigned long minorVersion)
{
    switch (majorVersion)
    {
    case 3:
        return "WinNT351";
    case 4:
        return "WinNT40";
    case 5:
        return minorVersion == 0 ? "Win2000" : minorVersion == 2 ? "Win2003" : "WinXP";
    default:
        return "UnknownOS";
    }
}
} // namespace

std::string CInternetRequest::GetEnum(type t)
{
    const Row* row = FindRow(t);
    return row != nullptr ? row->text : "Unknown";
}

std::unique_ptr<CInternetAddress> CInternetRequest::GetURL(type t)
{
    const Row* row = FindRow(t);
    if (row == nullptr)
        return nullptr;
    const CInternetAddress& base = CAddressTable::Instance().Get(row->slot);
    auto address = std::make_unique<CInternetAddress>(base.GetQualifiedAddress());
    AddKeys(*row, t, *address);
    return address;
}

std::string GetOSName()
{
    // No version call exists here; platform id 0 is the table's "other".
    return GetOSNameFor(0, 0, 0);
}

std::string GetOSNameFor(int platformId, unsigned long majorVersion, unsigned long minorVersion)
{
    if (platformId == kPlatform9x)
        return NameFor9x(minorVersion);
    if (platformId == kPlatformNT)
        return NameForNT(majorVersion, minorVersion);
    return "UnknownOS";
}

} // namespace vesk::common
