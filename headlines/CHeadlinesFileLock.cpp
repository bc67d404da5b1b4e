#include "headlines/CHeadlinesFileLock.h"

#include <map>
#include <memory>

namespace vesk::common
{

CHeadlinesFileLock::CHeadlinesFileLock(const std::string& fileName) : m_guard(MutexOf(fileName)) {}

CHeadlinesFileLock::~CHeadlinesFileLock() = default;

std::mutex& CHeadlinesFileLock::MutexOf(const std::string& fileName)
{
    // One mutex per file name, kept for the life of the process: a program
    // uses only a handful of headline files. The mutexes sit on the heap so
    // that references to them stay valid while the table grows.
    static std::mutex tableMutex;
    static std::map<std::string, std::unique_ptr<std::mutex>> table;
    std::lock_guard<std::mutex> guard(tableMutex);
    std::unique_ptr<std::mutex>& entry = table[fileName];
    if (!entry)
        entry = std::make_unique<std::mutex>();
    return *entry;
}

} // namespace vesk::common
