#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// Removes the folder and everything in it; non-zero when the folder itself
// was removed. Symbolic links are removed, never followed (a link given as
// path is removed as a link). Read-only files are made writable first. The
// first entry that cannot be removed stops the removal; what was removed
// before stays removed. Refuses (returns 0, removes nothing) a null, empty
// or relative path and the filesystem root.
VESK_EXPORT int DeleteDirectoryTree(const char* path);

// The folder that CUnregisterRequestMessage::CleanUpPath removes for the
// data path: the data path cut before its last separator, without trailing
// "." or "/". Empty (nothing to remove) unless that is the maker folder
// directly under userDataFolder.
VESK_EXPORT std::string GetMakerFolderForCleanUp(const std::string& dataPath,
                                                 const std::string& userDataFolder);

// Tests only: asked before each file or link is removed with its path; a
// non-zero result is the errno value the removal then fails with. Null
// switches it off.
using DeleteFaultHook = int (*)(const char* path);
VESK_EXPORT void SetDeleteFaultHookForTesting(DeleteFaultHook hook);

} // namespace vesk::common
