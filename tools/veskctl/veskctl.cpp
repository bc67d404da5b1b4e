// veskctl: unregisters the installation of the current user or presets its
// proxy through the engine library's exported plain functions.

#include "config/CConfiguration.h"
#include "config/CPlatformPaths.h"
#include "engine/ExportedFunctions.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Exit codes.
constexpr int kOk = 0;
constexpr int kServiceRefused = 1;
constexpr int kUsage = 2;
constexpr int kNotDone = 3;

constexpr const char* kUsageText =
    "Usage:\n"
    "  veskctl unregister\n"
    "      Tells the alert service that this installation is removed and deletes\n"
    "      the program's data of the current user (settings, headlines, log).\n"
    "      The data is deleted even when the service cannot be reached.\n"
    "  veskctl set-proxy 1 ADDRESS PORT USER PASSWORD\n"
    "      Switches the proxy on with these settings. USER and PASSWORD may be\n"
    "      empty (\"\"); a PASSWORD of \"-\" is read from the first line of\n"
    "      standard input, so that it does not show in the process list.\n"
    "      Only \"1\" is accepted as the first argument: the proxy can be\n"
    "      switched on here, not off.\n"
    "  veskctl --help\n"
    "\n"
    "Exit status: 0 done; 1 the service answered unregister with an error code\n"
    "(the local data is deleted all the same); 2 wrong arguments; 3 not done: the\n"
    "local data could not be deleted completely, or the proxy settings could not\n"
    "be stored (for example without a usable Vesk.ini in the program folder).\n";

int Usage(const std::string& problem)
{
    std::cerr << "veskctl: " << problem << "\n\n" << kUsageText;
    return kUsage;
}

// The folder UnRegister removes; empty when no per-user data folder is known.
std::string MakerFolder()
{
    const std::string base = vesk::common::CPlatformPaths::GetUserDataFolder(false);
    return base.empty() ? std::string() : base + "/Larkmoor Zerazori";
}

int RunUnregister()
{
    const int code = UnRegister();
    const std::string folder = MakerFolder();
    std::error_code error;
    if (!folder.empty() && std::filesystem::exists(std::filesystem::symlink_status(folder, error)))
    {
        std::cerr << "veskctl: the local data could not be deleted completely: " << folder << "\n";
        return kNotDone;
    }
    if (code != 0)
    {
        std::cerr << "veskctl: the service answered the unregister request with code " << code
                  << "; the local data was deleted.\n";
        return kServiceRefused;
    }
    // A service that cannot be reached also gives 0: the engine reports
    // nothing more, and the log went with the data.
    std::cout << "Unregister request sent and the local data deleted.\n";
    return kOk;
}

// Reads the settings back as the next start of the program will and compares
// them with what this process was asked to store (as the setters keep it).
bool ProxyIsStored()
{
    try
    {
        const auto& asked = vesk::common::CConfiguration::Instance();
        const auto stored = vesk::common::CConfiguration::CreateDetached();
        return stored->GetUseProxy() == asked.GetUseProxy() &&
               stored->GetProxyAddress() == asked.GetProxyAddress() &&
               stored->GetProxyPort() == asked.GetProxyPort() &&
               stored->GetProxyUserID() == asked.GetProxyUserID() &&
               stored->GetProxyPassword() == asked.GetProxyPassword();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

int RunSetProxy(const std::vector<std::string>& args)
{
    if (args.size() != 5)
        return Usage("set-proxy takes five arguments: 1 ADDRESS PORT USER PASSWORD");
    if (args[0] != "1")
        return Usage("the first argument of set-proxy must be 1 (the proxy can only be switched "
                     "on); nothing was changed");
    if (args[1].empty())
        return Usage("set-proxy needs a proxy ADDRESS; nothing was changed");
    std::string password = args[4];
    if (password == "-" && !std::getline(std::cin, password))
        return Usage("no password on standard input; nothing was changed");
    // A failed save is never taken for success, also when the file happens
    // to hold the same values already.
    const bool saved = vesk::common::StoreProxySettings(
        args[0].c_str(), args[1].c_str(), args[2].c_str(), args[3].c_str(), password.c_str());
    if (!saved || !ProxyIsStored())
    {
        std::cerr << "veskctl: the proxy settings could not be stored (see the log).\n";
        return kNotDone;
    }
    std::cout << "Proxy switched on: " << args[1] << ":" << args[2] << "\n";
    return kOk;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help")
    {
        std::cout << kUsageText;
        return kOk;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "unregister")
    {
        if (!rest.empty())
            return Usage("unregister takes no arguments");
        return RunUnregister();
    }
    if (command == "set-proxy")
        return RunSetProxy(rest);
    return Usage("unknown command '" + command + "'");
}
