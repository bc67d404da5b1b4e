#include "config/CPlatformPaths.h"

#include "diagnostics/CFileSystem.h"
#include "diagnostics/UserDataFolder.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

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
    const std::string folder = UserDataFolder();
    if (folder.empty())
        return std::string();
    if (create && CFileSystem::MakeDirectories(folder) != 0)
        return std::string();
    return folder;
}

} // namespace vesk::common
