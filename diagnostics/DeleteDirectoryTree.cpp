#include "diagnostics/DeleteDirectoryTree.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vesk::common
{
namespace
{
constexpr const char* kMakerFolderName = "Larkmoor Zerazori";

std::atomic<DeleteFaultHook> g_faultHook{nullptr};

// The path without trailing "/" and "/." pieces; empty for the root.
std::string WithoutTrailingSeparators(std::string path)
{
    for (;;)
    {
        if (path.size() > 1 && path.back() == '/')
            path.pop_back();
        else if (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0)
            path.resize(path.size() - 2);
        else
            break;
    }
    return path == "/" ? std::string() : path;
}

// The names in the folder other than "." and ".."; false when it cannot be
// listed. Listing first keeps the walk independent of the removals.
bool ListEntries(int folder, std::vector<std::string>& names)
{
    const int listing = ::dup(folder);
    if (listing < 0)
        return false;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr)
    {
        ::close(listing);
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    return complete;
}

// A read-only regular file gets its owner's write permission back. The file
// is opened without following links so that a link swapped in meanwhile
// cannot redirect the change.
void MakeWritable(int folder, const char* name, const struct stat& info)
{
    if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) != 0)
        return;
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fchmod(fd, (info.st_mode & 07777) | S_IWUSR);
    ::close(fd);
}

bool RemoveEntry(int folder, const std::string& name, const std::string& path);

// Removes everything inside the open folder.
bool RemoveContents(int folder, const std::string& path)
{
    std::vector<std::string> names;
    if (!ListEntries(folder, names))
        return false;
    for (const std::string& name : names)
    {
        if (!RemoveEntry(folder, name, path + "/" + name))
            return false;
    }
    return true;
}

bool RemoveFolderEntry(int folder, const std::string& name, const std::string& path)
{
    const int child =
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0)
        return false;
    struct stat info;
    if (::fstat(child, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmod(child, (info.st_mode & 07777) | S_IRWXU);
    const bool emptied = RemoveContents(child, path);
    ::close(child);
    if (!emptied)
        return false;
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    return true;
}

bool RemoveEntry(int folder, const std::string& name, const std::string& path)
{
    struct stat info;
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISDIR(info.st_mode))
        return RemoveFolderEntry(folder, name, path);

    MakeWritable(folder, name.c_str(), info);
    if (const DeleteFaultHook hook = g_faultHook.load())
    {
        if (const int fault = hook(path.c_str()))
        {
            errno = fault;
            return false;
        }
    }
    return ::unlinkat(folder, name.c_str(), 0) == 0;
}
} // namespace

int DeleteDirectoryTree(const char* path)
{
    if (path == nullptr || path[0] != '/')
        return 0;
    const std::string folder = WithoutTrailingSeparators(path);
    if (folder.empty())
        return 0;

    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0)
        return 0;
    if (S_ISLNK(info.st_mode))
        return ::unlink(folder.c_str()) == 0 ? 1 : 0;
    if (!S_ISDIR(info.st_mode))
        return 0;

    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const bool emptied = RemoveContents(fd, folder);
    ::close(fd);
    if (!emptied)
        return 0;
    return ::rmdir(folder.c_str()) == 0 ? 1 : 0;
}

std::string GetMakerFolderForCleanUp(const std::string& dataPath, const std::string& userDataFolder)
{
    std::string path = dataPath;
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos && separator != 0)
        path.resize(separator);
    while (!path.empty() && (path.back() == '.' || path.back() == '/'))
        path.pop_back();

    const std::string base = WithoutTrailingSeparators(userDataFolder);
    if (path.empty() || base.empty() || base[0] != '/')
        return std::string();
    if (path != base + "/" + kMakerFolderName)
        return std::string();
    return path;
}

void SetDeleteFaultHookForTesting(DeleteFaultHook hook)
{
    g_faultHook.store(hook);
}

} // namespace vesk::common
