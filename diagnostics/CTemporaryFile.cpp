#include "diagnostics/CTemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vesk::common
{
namespace
{
struct DirectoryCloser
{
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The descriptor refers to a file that no other descriptor holds locked,
// that still carries the name and that is old enough; then the name goes.
bool RemoveIfStale(int folder, const char* name, long minimumAgeSeconds)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        std::time(nullptr) - opened.st_mtime >= minimumAgeSeconds &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        removed = ::unlinkat(folder, name, 0) == 0;
    ::close(fd);
    return removed;
}
} // namespace

CTemporaryFile::~CTemporaryFile()
{
    Release();
}

CTemporaryFile::CTemporaryFile(CTemporaryFile&& other) noexcept
    : m_name(std::move(other.m_name)), m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

CTemporaryFile& CTemporaryFile::operator=(CTemporaryFile&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_name = std::move(other.m_name);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

int CTemporaryFile::Create(const std::string& pattern, int suffixLength, mode_t mode)
{
    Release();
    std::string name = pattern;
    const int fd = ::mkostemps(name.data(), suffixLength, O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Taken at once: until then only the sweep's age rule guards the file.
    if (::flock(fd, LOCK_EX) != 0 || ::fchmod(fd, mode) != 0)
    {
        const int error = errno;
        ::unlink(name.c_str());
        ::close(fd);
        return error;
    }
    m_name = std::move(name);
    m_descriptor = fd;
    return 0;
}

void CTemporaryFile::Remove()
{
    if (m_descriptor >= 0)
        ::unlink(m_name.c_str());
    Release();
}

void CTemporaryFile::Release()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_name.clear();
}

int CTemporaryFile::RemoveStale(const std::string& folder,
                                const std::function<bool(const std::string& name)>& matches,
                                long minimumAgeSeconds)
{
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return 0;
    std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(folderFd));
    if (!directory)
    {
        ::close(folderFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(directory.get()))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && matches(name) &&
            RemoveIfStale(folderFd, entry->d_name, minimumAgeSeconds))
            ++removed;
    }
    return removed;
}

} // namespace vesk::common
