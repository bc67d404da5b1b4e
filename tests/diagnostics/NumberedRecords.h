#pragma once

#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogger.h"

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace vesk::test
{

// Records "Note <Writer::<tag>()>: <n> xxx…" with n = 0 .. count-1, written
// by threads and helper processes of the concurrency tests.
constexpr int NumberedPayloadLength = 80;

inline void WriteNumberedRecords(const std::string& tag, int count)
{
    const std::string payload(NumberedPayloadLength, 'x');
    common::CVeskLogger logger(("Writer::" + tag).c_str(), common::SeverityNote);
    for (int n = 0; n < count; ++n)
        logger.LogEvent("%06d %s", n, payload.c_str());
}

// Keeps every record in the log file by making rotation fail.
inline int RefuseRenames(common::CFileSystem::Operation operation, const char*)
{
    return operation == common::CFileSystem::Operation::Rename ? EPERM : 0;
}

// Counts the appends to one log file in "<log file>.count" with a read, a
// pause and a write back: the count comes out right only when no two appends
// ever run at once, in any thread of any process.
inline std::string g_countedLog;

inline std::string AppendCountFile(const std::string& logFile)
{
    return logFile + ".count";
}

inline int CountAppends(common::CFileSystem::Operation operation, const char* path)
{
    if (operation != common::CFileSystem::Operation::Open || g_countedLog != path)
        return 0;
    const int fd =
        ::open(AppendCountFile(g_countedLog).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    long long count = 0;
    if (::pread(fd, &count, sizeof count, 0) != sizeof count)
        count = 0;
    ::sched_yield();
    ++count;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, &count, sizeof count, 0);
    ::close(fd);
    return 0;
}

inline void StartCountingAppends(const std::string& logFile)
{
    g_countedLog = logFile;
    common::CFileSystem::SetFaultHook(&CountAppends);
}

} // namespace vesk::test
