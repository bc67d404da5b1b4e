#include "engine/ExportedFunctions.h"

#include "config/CConfiguration.h"
#include "protocol/CUnregisterRequestMessage.h"
#include "protocol/CXercesPlatform.h"

#include <cstring>

using vesk::common::CConfiguration;
using vesk::common::CUnregisterRequestMessage;
using vesk::common::CXercesPlatform;

namespace
{
// The unregister exchange's code; 0 when it failed.
int TellTheService()
{
    try
    {
        // Held beyond the handler below: a parser exception from the
        // exchange must be destroyed while the XML library is still up.
        const CXercesPlatform xml;
        try
        {
            CUnregisterRequestMessage message;
            return message.RetrieveMessages(true, true);
        }
        catch (...)
        {
            // A failed exchange is left in the log by the parts involved;
            // the data is removed all the same.
        }
    }
    catch (...)
    {
    }
    return 0;
}
} // namespace

extern "C" int UnRegister(void)
{
    const int code = TellTheService();
    try
    {
        CUnregisterRequestMessage cleanUp;
        cleanUp.CleanUpPath();
    }
    catch (...)
    {
    }
    return code;
}

bool vesk::common::StoreProxySettings(const char* useProxy, const char* address, const char* port,
                                      const char* userId, const char* password)
{
    if (useProxy == nullptr || address == nullptr || port == nullptr || userId == nullptr ||
        password == nullptr)
        return false;
    // "1" switches the proxy on; nothing here switches it off.
    if (std::strcmp(useProxy, "1") != 0)
        return false;
    try
    {
        return CConfiguration::Instance().UserSettings().SetProxySettings(true, address, port,
                                                                          userId, password);
    }
    catch (...)
    {
        // No configuration (no usable "Vesk.ini"): nothing was stored.
        return false;
    }
}

extern "C" int SaveProxySettings(const char* useProxy, const char* address, const char* port,
                                 const char* userId, const char* password)
{
    vesk::common::StoreProxySettings(useProxy, address, port, userId, password);
    return 1;
}
