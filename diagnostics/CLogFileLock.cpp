#include "diagnostics/CLogFileLock.h"

#include "diagnostics/CFileSystem.h"

#include <cerrno>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::common
{
namespace
{
int LockExclusive(int fd)
{
    int rc;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    return rc;
}
} // namespace

CLogFileLock& CLogFileLock::Instance()
{
    // Built in static storage and never destroyed (see the class comment).
    alignas(CLogFileLock) static unsigned char storage[sizeof(CLogFileLock)];
    static std::once_flag built;
    static CLogFileLock* instance = nullptr;
    std::call_once(built, [] { instance = ::new (storage) CLogFileLock(); });
    return *instance;
}

void CLogFileLock::Lock(const std::string& logFilename)
{
    m_mutex.lock();
    const std::string lockFilename = logFilename + ".lock";
    // A descriptor inherited through fork() shares its lock with the parent,
    // so a child opens its own.
    // (Unlocking that copy would release the parent's lock.)
    if (m_stream != nullptr && m_owner != ::getpid())
        m_locked = false;
    if (m_stream != nullptr && (m_owner != ::getpid() || m_lockFilename != lockFilename))
        CloseLockFile();
    // A lock file that was removed or replaced no longer excludes anybody
    // who opens the name afresh; start again on the file the name now has.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (m_stream == nullptr)
            OpenLockFile(lockFilename);
        if (m_stream == nullptr)
            return;
        m_locked = LockExclusive(::fileno(m_stream)) == 0;
        if (!m_locked || LockFileStillLinked())
            return;
        CloseLockFile();
    }
}

void CLogFileLock::Unlock()
{
    if (m_locked)
        ::flock(::fileno(m_stream), LOCK_UN);
    m_locked = false;
    m_mutex.unlock();
}

void CLogFileLock::OpenLockFile(const std::string& lockFilename)
{
    m_stream = CFileSystem::OpenFile(lockFilename.c_str(), "a", 0600);
    m_lockFilename = lockFilename;
    m_owner = ::getpid();
}

void CLogFileLock::CloseLockFile()
{
    if (m_locked)
        ::flock(::fileno(m_stream), LOCK_UN);
    m_locked = false;
    std::fclose(m_stream);
    m_stream = nullptr;
}

bool CLogFileLock::LockFileStillLinked() const
{
    struct stat held;
    struct stat named;
    if (::fstat(::fileno(m_stream), &held) != 0 || ::stat(m_lockFilename.c_str(), &named) != 0)
        return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace vesk::common
