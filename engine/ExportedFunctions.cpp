#include "engine/ExportedFunctions.h"

#include "config/CConfiguration.h"
#include "protocol/CUnregisterRequestMessage.h"

#include <cstring>

using vesk::common::CConfiguration;
using vesk::common::CUnregisterRequestMessage;

extern "C" int UnRegister(void)
{
    int code = 0;
    try
    {
        CUnregisterRequestMessage message;
        code = message.RetrieveMessages(true, true);
    }
    catch (...)
    {
        // A failed exchange is left in the log by the parts involved; the
        // data is removed all the same.
    }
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
