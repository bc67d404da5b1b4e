#pragma once

#include "VeskExport.h"

/* Plain functions for programs outside the system (an uninstaller, an
   administrator's script), usable from C; neither lets an exception out. */
#ifdef __cplusplus
extern "C"
{
#endif

    /* Tells the service that the installation is removed, then deletes the
       maker folder with all the program's per-user data, whatever the
       service answered. The exchange's code (0 on success), or 0 when the
       exchange failed. */
    VESK_EXPORT int UnRegister(void);

    /* Switches the proxy on with the given address, port and credentials,
       when useProxy is exactly "1" and no argument is null; otherwise
       changes nothing. All five values are stored in one replace of the
       settings file. Always 1. */
    VESK_EXPORT int SaveProxySettings(const char* useProxy, const char* address, const char* port,
                                      const char* userId, const char* password);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
namespace vesk::common
{
// What SaveProxySettings does, telling the caller whether the five values
// were stored: false for refused arguments and for a failed save (logged).
VESK_EXPORT bool StoreProxySettings(const char* useProxy, const char* address, const char* port,
                                    const char* userId, const char* password);
} // namespace vesk::common
#endif
