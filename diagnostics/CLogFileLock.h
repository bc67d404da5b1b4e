#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace vesk::common
{

// The lock that makes time-stamping, rotating and appending one log record a
// single step for every thread of every process of the user: an exclusive
// flock() on "<log file>.lock" beside the log, taken under an in-process
// mutex (threads of one process share the descriptor, and flock() does not
// exclude them from each other). Built once per process and never destroyed,
// so records written by destructors of other statics at exit are still
// locked.
class CLogFileLock
{
public:
    static CLogFileLock& Instance();

    // Holds the lock for one record.
    class Hold
    {
    public:
        Hold(CLogFileLock& lock, const std::string& logFilename) : m_lock(lock)
        {
            m_lock.Lock(logFilename);
        }
        ~Hold() { m_lock.Unlock(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        CLogFileLock& m_lock;
    };

    // Without a lock file (it cannot be created) only the in-process mutex is
    // taken; the one-write append still keeps lines whole.
    void Lock(const std::string& logFilename);
    void Unlock();

    CLogFileLock(const CLogFileLock&) = delete;
    CLogFileLock& operator=(const CLogFileLock&) = delete;

private:
    CLogFileLock() = default;
    ~CLogFileLock() = default;

    void OpenLockFile(const std::string& lockFilename);
    void CloseLockFile();
    // The held descriptor is still the file that the lock file name refers to.
    bool LockFileStillLinked() const;

    std::mutex m_mutex;
    std::string m_lockFilename;
    FILE* m_stream = nullptr;
    pid_t m_owner = 0;
    bool m_locked = false;
};

} // namespace vesk::common
