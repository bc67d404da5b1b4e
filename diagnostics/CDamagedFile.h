#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// Keeps a damaged file for inspection without letting it stand in the way:
// the copy is named "<file>.damaged-<UTC time>", is owner-only, and only the
// newest few of a file's copies are kept.
class VESK_EXPORT CDamagedFile
{
public:
    static constexpr int CopiesKept = 3;

    // Moves whatever stands at path (a file, or a folder in its place) aside.
    // The new name, or "" with problem set when it could not be moved.
    static std::string MoveAside(const std::string& path, std::string& problem);
    // Writes contents (the damaged file as it was read) beside path, for a
    // file that stays in use. The new name, or "" with problem set.
    static std::string CopyAside(const std::string& path, const std::string& contents,
                                 std::string& problem);

private:
    static std::string FreeName(const std::string& path);
    static void RemoveOldCopies(const std::string& path);
};

} // namespace vesk::common
