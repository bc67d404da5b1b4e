#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// Opens a web page in the user's default browser through xdg-open. Only
// http and https addresses are opened; the address is passed as one
// argument and no shell is involved.
class VESK_EXPORT CBrowserLauncher
{
public:
    // True when the opener was started. Anything that is not an http or
    // https address (or holds control characters) is logged and not opened.
    static bool Open(const std::string& url);

    // Whether Open() would pass the address on.
    static bool IsOpenableUrl(const std::string& url);

    // Tests only: the program to start instead of xdg-open (searched in
    // PATH when it has no "/"); empty restores xdg-open.
    static void SetOpenerForTesting(const std::string& program);

    CBrowserLauncher() = delete;
};

} // namespace vesk::common
