#include "diagnostics/LogPath.h"

#include <atomic>
#include <cstdlib>

namespace vesk::common
{
namespace
{
using Provider = std::string (*)();
std::atomic<Provider> g_provider{nullptr};

std::string DefaultLogFilename()
{
    std::string dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        dataHome = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        dataHome = std::string(home) + "/.local/share";
    else
        return std::string();
    return dataHome + "/Larkmoor Zerazori/Vesk" + "/./Vesk.log";
}
} // namespace

std::string CurrentLogFilename()
{
    const Provider provider = g_provider.load(std::memory_order_acquire);
    return provider != nullptr ? provider() : DefaultLogFilename();
}

void SetLogFilenameProvider(std::string (*provider)())
{
    g_provider.store(provider, std::memory_order_release);
}

} // namespace vesk::common
