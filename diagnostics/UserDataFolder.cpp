#include "diagnostics/UserDataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace vesk::common
{
namespace
{
// An absolute path without its trailing "/"; empty for anything else.
std::string AbsoluteFolder(const char* path)
{
    if (path == nullptr || path[0] != '/')
        return std::string();
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string HomeFolder()
{
    std::string home = AbsoluteFolder(std::getenv("HOME"));
    if (!home.empty())
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? AbsoluteFolder(entry->pw_dir) : std::string();
}
} // namespace

std::string UserDataFolder()
{
    std::string folder = AbsoluteFolder(std::getenv("XDG_DATA_HOME"));
    if (!folder.empty())
        return folder;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

} // namespace vesk::common
