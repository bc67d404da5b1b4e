#include "diagnostics/CFileSystem.h"

#include "diagnostics/CTemporaryFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::common
{
namespace
{
std::atomic<CFileSystem::FaultHook> g_faultHook{nullptr};

// The errno value the fault hook wants the operation to fail with, or 0.
int InjectedFault(CFileSystem::Operation operation, const char* path)
{
    const CFileSystem::FaultHook hook = g_faultHook.load(std::memory_order_acquire);
    return hook != nullptr ? hook(operation, path) : 0;
}

// open() flags for an fopen() mode string; -1 when the mode is not valid.
int OpenFlags(const char* mode)
{
    int flags = 0;
    switch (mode[0])
    {
    case 'r':
        flags = O_RDONLY;
        break;
    case 'w':
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_WRONLY | O_CREAT | O_APPEND;
        break;
    default:
        return -1;
    }
    for (const char* c = mode + 1; *c != '\0'; ++c)
    {
        if (*c == '+')
            flags = (flags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
        else if (*c == 'x')
            flags |= O_EXCL;
        else if (*c == 'e')
            flags |= O_CLOEXEC;
    }
    return flags | O_CLOEXEC;
}

std::string Failure(const char* call, const std::string& path, int error)
{
    return std::string(call) + "(\"" + path + "\") failed: " + std::strerror(error);
}

// Writes all of contents to the descriptor, finishing writes that a full
// disk or a signal cut short; 0 or errno, done says how much was written.
int WriteAll(int fd, const std::string& path, const std::string& contents, std::size_t& done)
{
    int error = InjectedFault(CFileSystem::Operation::Write, path.c_str());
    done = 0;
    while (error == 0 && done < contents.size())
    {
        const ssize_t written = ::write(fd, contents.data() + done, contents.size() - done);
        if (written > 0)
            done += static_cast<std::size_t>(written);
        else if (written < 0 && errno != EINTR)
            error = errno;
        else if (written == 0)
            error = EIO;
    }
    return error;
}

int WriteAll(int fd, const std::string& path, const std::string& contents, std::string& problem)
{
    std::size_t done = 0;
    const int error = WriteAll(fd, path, contents, done);
    if (error != 0)
        problem = Failure("write", path, error) + " (short write: " + std::to_string(done) +
                  " of " + std::to_string(contents.size()) + " bytes written)";
    return error;
}

int SyncFile(int fd, const std::string& path, std::string& problem)
{
    int error = InjectedFault(CFileSystem::Operation::Flush, path.c_str());
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (error != 0)
        problem = Failure("fsync", path, error);
    return error;
}
} // namespace

std::string CFileSystem::ParentFolder(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int CFileSystem::SyncFolder(const std::string& folder)
{
    if (const int fault = InjectedFault(Operation::SyncFolder, folder.c_str()))
        return fault;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

void CFileSystem::SetFaultHook(FaultHook hook)
{
    g_faultHook.store(hook, std::memory_order_release);
}

FILE* CFileSystem::OpenFile(const char* path, const char* mode, mode_t createMode)
{
    if (path == nullptr || mode == nullptr)
    {
        errno = EINVAL;
        return nullptr;
    }
    if (const int fault = InjectedFault(Operation::Open, path))
    {
        errno = fault;
        return nullptr;
    }
    const int flags = OpenFlags(mode);
    if (flags < 0)
    {
        errno = EINVAL;
        return nullptr;
    }
    // Opened without waiting: a FIFO in a file's place would otherwise hold
    // the open (and every read) until some other process came along. A
    // regular file reads and writes as ever; anything else stays
    // non-blocking, so its reads fail instead of waiting.
    const int fd = ::open(path, flags | O_NONBLOCK, createMode);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr)
    {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

size_t CFileSystem::WriteFile(FILE* stream, const void* data, size_t size, const char* path)
{
    if (const int fault = InjectedFault(Operation::Write, path))
    {
        errno = fault;
        return 0;
    }
    return size == 0 ? 0 : std::fwrite(data, 1, size, stream);
}

bool CFileSystem::FlushFile(FILE* stream, const char* path)
{
    if (const int fault = InjectedFault(Operation::Flush, path))
    {
        errno = fault;
        return false;
    }
    return std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
}

int CFileSystem::MakeDirectory(const std::string& path, mode_t mode)
{
    if (const int fault = InjectedFault(Operation::MakeDirectory, path.c_str()))
        return fault;
    if (::mkdir(path.c_str(), mode) == 0)
        return 0;
    const int error = errno;
    struct stat info;
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return 0;
    return error;
}

int CFileSystem::MakeDirectories(const std::string& path, mode_t mode)
{
    int result = 0;
    std::size_t end = 0;
    while (end != std::string::npos)
    {
        end = path.find('/', end + 1);
        const std::string prefix = path.substr(0, end);
        const std::string last = prefix.substr(prefix.find_last_of('/') + 1);
        if (last.empty() || last == "." || last == ".." || Exists(prefix))
            continue;
        result = MakeDirectory(prefix, mode);
        if (result != 0)
            return result;
    }
    return result;
}

int CFileSystem::RenameFile(const std::string& from, const std::string& to)
{
    if (const int fault = InjectedFault(Operation::Rename, from.c_str()))
        return fault;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int CFileSystem::RemoveFile(const std::string& path)
{
    if (const int fault = InjectedFault(Operation::Remove, path.c_str()))
        return fault;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

bool CFileSystem::Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

long long CFileSystem::FileSize(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return -1;
    return static_cast<long long>(info.st_size);
}

CFileSystem::ReadResult CFileSystem::ReadRegularFile(const std::string& path, std::size_t maxBytes,
                                                     std::string& contents, int& error)
{
    contents.clear();
    error = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        error = errno;
        return error == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    ReadResult result = ReadResult::Read;
    struct stat info;
    if (::fstat(fd, &info) != 0)
    {
        error = errno;
        result = ReadResult::Failed;
    }
    else if (!S_ISREG(info.st_mode))
        result = ReadResult::NotRegular;
    // One byte beyond the limit tells a file of exactly maxBytes from a
    // larger one; a file that grows meanwhile is read only that far.
    const std::size_t wanted = maxBytes + 1;
    if (result == ReadResult::Read && info.st_size > 0)
        contents.reserve(std::min(wanted, static_cast<std::size_t>(info.st_size) + 1));
    char buffer[65536];
    while (result == ReadResult::Read && contents.size() < wanted)
    {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, wanted - contents.size()));
        if (got > 0)
            contents.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0)
            break;
        else if (errno != EINTR)
        {
            error = errno;
            result = ReadResult::Failed;
        }
    }
    ::close(fd);
    if (result == ReadResult::Read && contents.size() > maxBytes)
    {
        contents.resize(maxBytes);
        result = ReadResult::TooLarge;
    }
    if (result == ReadResult::Failed || result == ReadResult::NotRegular)
        contents.clear();
    return result;
}

int CFileSystem::AppendToFile(const std::string& path, const std::string& data, mode_t createMode)
{
    if (const int fault = InjectedFault(Operation::Open, path.c_str()))
        return fault;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, createMode);
    if (fd < 0)
        return errno;
    // One write() normally takes the whole record.
    std::size_t done = 0;
    const int result = WriteAll(fd, path, data, done);
    ::close(fd);
    return result;
}

int CFileSystem::ReplaceFileContents(const std::string& path, const std::string& contents,
                                     mode_t createMode)
{
    std::string problem;
    return ReplaceFileContents(path, contents, createMode, problem);
}

int CFileSystem::ReplaceFileContents(const std::string& path, const std::string& contents,
                                     mode_t createMode, std::string& problem)
{
    const std::string pattern = path + ".tmpXXXXXX";
    CTemporaryFile temp;
    int result = InjectedFault(Operation::Open, pattern.c_str());
    if (result == 0)
        result = temp.Create(pattern, 0, createMode);
    if (result != 0)
    {
        problem = Failure("mkstemp", pattern, result);
        return result;
    }
    result = WriteAll(temp.GetDescriptor(), temp.GetName(), contents, problem);
    if (result == 0)
        result = SyncFile(temp.GetDescriptor(), temp.GetName(), problem);
    if (result == 0)
    {
        result = RenameFile(temp.GetName(), path);
        if (result != 0)
            problem = "rename(\"" + temp.GetName() + "\", \"" + path +
                      "\") failed: " + std::strerror(result);
    }
    if (result != 0)
    {
        temp.Remove();
        return result;
    }
    // Renamed: the lock can go, the name is no longer a temporary one.
    temp.Release();
    const std::string folder = ParentFolder(path);
    result = SyncFolder(folder);
    if (result != 0)
        problem = Failure("fsync", folder, result);
    return result;
}

} // namespace vesk::common
