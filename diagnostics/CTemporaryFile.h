#pragma once

#include "VeskExport.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace vesk::common
{

// A temporary file of the library: created new and owner-only from a
// mkstemps() pattern and held under an exclusive flock() for as long as this
// object lives. A writer removes or renames the file before it lets go of
// the lock, so a temporary file that nobody holds locked belongs to a
// process that died: RemoveStale() sweeps those and leaves every live one
// alone, in this process and in any other.
class VESK_EXPORT CTemporaryFile
{
public:
    CTemporaryFile() = default;
    ~CTemporaryFile();
    CTemporaryFile(CTemporaryFile&& other) noexcept;
    CTemporaryFile& operator=(CTemporaryFile&& other) noexcept;
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    // Creates the file from pattern ("XXXXXX" just before the last
    // suffixLength characters) and locks it; a file held before is released
    // first. 0 or the errno value.
    int Create(const std::string& pattern, int suffixLength = 0, mode_t mode = 0600);

    bool IsOpen() const { return m_descriptor >= 0; }
    const std::string& GetName() const { return m_name; }
    // The locked descriptor; it stays owned by this object.
    int GetDescriptor() const { return m_descriptor; }

    // Removes the file by its name (when it is still there) and releases it.
    void Remove();
    // Lets go of lock and descriptor, leaving the file where it is (after it
    // was renamed, or for a file that is no longer of use to anyone).
    void Release();

    // Removes the regular files of folder whose names match, that belong to
    // this user, that no one holds locked and that have not changed for
    // minimumAgeSeconds (which covers the instant between a file's creation
    // and its locking). The number of files removed.
    static int RemoveStale(const std::string& folder,
                           const std::function<bool(const std::string& name)>& matches,
                           long minimumAgeSeconds);

private:
    std::string m_name;
    int m_descriptor = -1;
};

} // namespace vesk::common
