#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// Where this platform keeps the program folder and the per-user data.
class VESK_EXPORT CPlatformPaths
{
public:
    // $VESK_PROGRAM_DIR when set, else the folder of the loaded VeskLib
    // shared object; no trailing "/". Empty when neither can be found.
    static std::string GetProgramPath();
    // UserDataFolder(); with create, the folder chain is created owner-only.
    // Empty when no home is known or the folders cannot be made.
    static std::string GetUserDataFolder(bool create);
};

} // namespace vesk::common
