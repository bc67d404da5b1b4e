#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share, HOME taken from the password database when it is
// unset or not absolute; no trailing "/". Empty when no home is known. The
// configuration's data folder and the log's default path both start here.
VESK_EXPORT std::string UserDataFolder();

} // namespace vesk::common
