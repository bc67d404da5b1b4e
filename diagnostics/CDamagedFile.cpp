#include "diagnostics/CDamagedFile.h"

#include "diagnostics/CFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace vesk::common
{
namespace
{
// UTC down to the nanosecond, so that the names of a file's copies sort by
// age also when several come within one second.
std::string UtcStamp()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    ::gmtime_r(&now.tv_sec, &parts);
    char text[48] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &parts);
    std::snprintf(text + length, sizeof text - length, ".%09ldZ", static_cast<long>(now.tv_nsec));
    return text;
}
} // namespace

std::string CDamagedFile::FreeName(const std::string& path)
{
    // A counter only for a clock that did not move.
    const std::string base = path + ".damaged-" + UtcStamp();
    std::string name = base;
    std::error_code error;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(name, error)); ++n)
    {
        char counter[16];
        std::snprintf(counter, sizeof counter, "-%04d", n);
        name = base + counter;
    }
    return name;
}

void CDamagedFile::RemoveOldCopies(const std::string& path)
{
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + ".damaged-";
    std::vector<std::filesystem::path> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            copies.push_back(entry.path());
    if (copies.size() <= static_cast<std::size_t>(CopiesKept))
        return;
    std::sort(copies.begin(), copies.end());
    for (std::size_t i = 0; i + CopiesKept < copies.size(); ++i)
        std::filesystem::remove_all(copies[i], error);
}

std::string CDamagedFile::MoveAside(const std::string& path, std::string& problem)
{
    const std::string name = FreeName(path);
    if (const int error = CFileSystem::RenameFile(path, name))
    {
        problem = "rename(\"" + path + "\", \"" + name + "\") failed: " + std::strerror(error);
        return std::string();
    }
    struct stat info;
    const bool folder = ::lstat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    ::chmod(name.c_str(), folder ? 0700 : 0600);
    RemoveOldCopies(path);
    return name;
}

std::string CDamagedFile::CopyAside(const std::string& path, const std::string& contents,
                                    std::string& problem)
{
    const std::string name = FreeName(path);
    if (CFileSystem::ReplaceFileContents(name, contents, 0600, problem) != 0)
        return std::string();
    RemoveOldCopies(path);
    return name;
}

} // namespace vesk::common
