#pragma once

#include <mutex>
#include <string>

namespace vesk::common
{

// Holds the process-wide lock of one headline file for its lifetime, so that
// loading and saving that file never overlap between threads.
class CHeadlinesFileLock
{
public:
    explicit CHeadlinesFileLock(const std::string& fileName);
    ~CHeadlinesFileLock();

    CHeadlinesFileLock(const CHeadlinesFileLock&) = delete;
    CHeadlinesFileLock& operator=(const CHeadlinesFileLock&) = delete;

private:
    static std::mutex& MutexOf(const std::string& fileName);

    std::lock_guard<std::mutex> m_guard;
};

} // namespace vesk::common
