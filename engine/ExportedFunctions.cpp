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

extern "C" int SaveProxySettings(const char* useProxy, const char* address, const char* port,
                                 const char* userId, const char* password)
{
    if (useProxy == nullptr || address == nullptr || port == nullptr || userId == nullptr ||
        password == nullptr)
        return 1;
    // "1" switches the proxy on; nothing here switches it off.
    if (std::strcmp(useProxy, "1") != 0)
        return 1;
    try
    {
        CConfiguration& configuration = CConfiguration::Instance();
        configuration.SetUseProxy(true);
        configuration.SetProxyAddress(address);
        configuration.SetProxyPort(port);
        configuration.SetProxyUserID(userId);
        configuration.SetProxyPassword(password);
    }
    catch (...)
    {
        // The setters before the failing one keep their effect.
    }
    return 1;
}
