#include "diagnostics/LogPath.h"

#include "diagnostics/UserDataFolder.h"

#include <atomic>

namespace vesk::common
{
namespace
{
using Provider = std::string (*)();
std::atomic<Provider> g_provider{nullptr};

std::string DefaultLogFilename()
{
    const std::string dataHome = UserDataFolder();
    if (dataHome.empty())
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
