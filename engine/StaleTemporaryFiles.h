#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

class CConfiguration;

// Removes what a killed or crashed run left in the data folder: temporary
// copies of the settings file ("Vesk.dat.tmpXXXXXX") and of the two headline
// files ("Headlines.dat.tmpXXXXXX", the older "Headlines.dat.tmp"), and
// response files ("systray-XXXXXX.xml"). Every writer holds its temporary
// file under a lock until it is renamed or removed (CTemporaryFile), so only
// files that nobody holds and that are at least minimumAgeSeconds old go:
// live files of this or any other process stay. Logs what it removed; the
// number of files removed.
VESK_EXPORT int RemoveStaleTemporaryFiles(const CConfiguration& configuration,
                                          long minimumAgeSeconds = 60);

// True when name (without folder) is one of the temporary names above for
// the given file names (without folder).
VESK_EXPORT bool IsTemporaryNameOf(const std::string& name, const std::string& settingsName,
                                   const std::string& headlinesName,
                                   const std::string& displayableName,
                                   const std::string& messagesName);

} // namespace vesk::common
