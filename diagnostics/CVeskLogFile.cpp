#include "diagnostics/CVeskLogFile.h"

#include "diagnostics/CFileSystem.h"
#include "diagnostics/CLogFileLock.h"
#include "diagnostics/CVeskTime.h"
#include "diagnostics/LogPath.h"
#include "diagnostics/StringFormat.h"

namespace vesk::common
{
namespace
{
constexpr long long ArchiveThreshold = 10240;
constexpr int ArchiveCount = 5;

// Folder failures are ignored: the open that follows reports nothing either.
void CreateLogFolder(const std::string& logFilename)
{
    const std::size_t slash = logFilename.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return;
    const std::string folder = logFilename.substr(0, slash);
    if (!CFileSystem::Exists(folder))
        CFileSystem::MakeDirectories(folder, 0700);
}
} // namespace

CVeskLogFile::CVeskLogFile() = default;
CVeskLogFile::~CVeskLogFile() = default;

CVeskLogFile& CVeskLogFile::Instance()
{
    static CVeskLogFile instance;
    return instance;
}

void CVeskLogFile::LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogVPrintf(format, args);
    va_end(args);
}

void CVeskLogFile::LogVPrintf(const char* format, va_list args)
{
    // A record asked for while this thread is writing one (by the log path
    // provider, or by anything called under the lock) is dropped: it would
    // recurse without end or wait for a lock its own thread holds.
    thread_local bool writing = false;
    if (writing)
        return;
    writing = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{writing};

    try
    {
        const std::string message = FormatStringV(format, args);
        const std::string logFilename = CurrentLogFilename();
        if (logFilename.empty())
            return;
        CreateLogFolder(logFilename);

        CLogFileLock::Hold hold(CLogFileLock::Instance(), logFilename);
        std::string line = CVeskTime::Now().Format("%m/%d/%Y %H:%M:%S");
        line += " - ";
        line += message;
        line += '\n';
        Archive(logFilename);
        // A log that cannot be written loses the record without a report.
        CFileSystem::AppendToFile(logFilename, line, 0600);
    }
    catch (...)
    {
        // Logging never fails its caller; without memory the record is lost.
    }
}

std::string CVeskLogFile::BuildArchiveFilename(const std::string& logFilename, int n)
{
    const std::size_t dot = logFilename.find_last_of('.');
    const std::string base = dot == std::string::npos ? logFilename : logFilename.substr(0, dot);
    const std::string extension =
        dot == std::string::npos ? std::string() : logFilename.substr(dot);
    return FormatString("%s%02d%s", base.c_str(), n, extension.c_str());
}

void CVeskLogFile::Archive(const std::string& logFilename)
{
    if (CFileSystem::FileSize(logFilename) < ArchiveThreshold)
        return;

    int freeSlot = ArchiveCount;
    for (int n = 1; n < ArchiveCount; ++n)
    {
        if (!CFileSystem::Exists(BuildArchiveFilename(logFilename, n)))
        {
            freeSlot = n;
            break;
        }
    }
    // Failed renames and removals leave the files as they are; the size
    // test on the next record tries again.
    for (int i = freeSlot - 1; i >= 1; --i)
    {
        const std::string archive = BuildArchiveFilename(logFilename, i);
        if (!CFileSystem::Exists(archive))
            continue;
        const std::string last = BuildArchiveFilename(logFilename, ArchiveCount);
        if (i == ArchiveCount - 1 && CFileSystem::Exists(last))
            CFileSystem::RemoveFile(last);
        CFileSystem::RenameFile(archive, BuildArchiveFilename(logFilename, i + 1));
    }
    CFileSystem::RenameFile(logFilename, BuildArchiveFilename(logFilename, 1));
}

} // namespace vesk::common
