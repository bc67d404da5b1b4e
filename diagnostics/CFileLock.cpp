#include "diagnostics/CFileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vesk::common
{
namespace
{
// The descriptor still refers to the file the name has.
bool StillLinked(int fd, const std::string& name)
{
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string Failure(const char* call, const std::string& name, int error)
{
    return std::string(call) + "(\"" + name + "\") failed: " + std::strerror(error);
}
} // namespace

CFileLock::CFileLock(const std::string& fileName, std::chrono::milliseconds timeout)
{
    const std::string name = LockFileName(fileName);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Short waits between tries: a holder keeps the lock for one write.
    auto pause = std::chrono::microseconds(200);
    for (;;)
    {
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            m_problem = Failure("open", name, errno);
            return;
        }
        int rc = 0;
        while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EWOULDBLOCK &&
               std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(5));
        }
        if (rc != 0)
        {
            const int error = errno;
            ::close(fd);
            m_problem = error == EWOULDBLOCK
                            ? "flock(\"" + name + "\") failed: another process held it for " +
                                  std::to_string(timeout.count()) + " ms"
                            : Failure("flock", name, error);
            return;
        }
        if (StillLinked(fd, name))
        {
            m_descriptor = fd;
            return;
        }
        // Locked a file that is gone: whoever comes next opens the new one.
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
        {
            m_problem = "flock(\"" + name + "\") failed: the lock file kept being replaced";
            return;
        }
    }
}

CFileLock::~CFileLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace vesk::common
