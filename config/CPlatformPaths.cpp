#include "config/CPlatformPaths.h"

#include "diagnostics/CFileSystem.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

namespace vesk::common
{
namespace
{
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ModuleFileName()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&CPlatformPaths::GetProgramPath), &info) == 0 ||
        info.dli_fname == nullptr)
        return std::string();
    char resolved[PATH_MAX];
    if (::realpath(info.dli_fname, resolved) != nullptr)
        return resolved;
    return info.dli_fname;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return WithoutTrailingSlash(home);
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return WithoutTrailingSlash(entry->pw_dir);
    return std::string();
}
} // namespace

std::string CPlatformPaths::GetProgramPath()
{
    const char* overridden = std::getenv("VESK_PROGRAM_DIR");
    if (overridden != nullptr && overridden[0] != '\0')
        return WithoutTrailingSlash(overridden);
    const std::string module = ModuleFileName();
    const std::size_t slash = module.find_last_of("/\\");
    if (slash == std::string::npos)
        return std::string();
    return module.substr(0, slash);
}

std::string CPlatformPaths::GetUserDataFolder(bool create)
{
    std::string folder;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
    {
        folder = WithoutTrailingSlash(xdg);
    }
    else
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return std::string();
        folder = home + "/.local/share";
    }
    if (create && CFileSystem::MakeDirectories(folder) != 0)
        return std::string();
    return folder;
}

} // namespace vesk::common
