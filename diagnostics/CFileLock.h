#pragma once

#include "VeskExport.h"

#include <chrono>
#include <string>

namespace vesk::common
{

// An exclusive flock() on "<file>.lock" beside a file, held for the life of
// this object, that every process of the user takes before it reads,
// changes and replaces that file: so two processes changing different values
// of one file at once both keep their change. The lock file is made
// owner-only when missing and stays; one that was removed or replaced while
// this waited is opened again, so that holders never lock different files.
class VESK_EXPORT CFileLock
{
public:
    // Waits at most timeout for the lock; IsHeld() says whether it came.
    CFileLock(const std::string& fileName, std::chrono::milliseconds timeout);
    ~CFileLock();

    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool IsHeld() const { return m_descriptor >= 0; }
    // Why the lock is not held: the failed step, the lock file and the
    // system's reason.
    const std::string& GetProblem() const { return m_problem; }

    static std::string LockFileName(const std::string& fileName) { return fileName + ".lock"; }

private:
    int m_descriptor = -1;
    std::string m_problem;
};

} // namespace vesk::common
