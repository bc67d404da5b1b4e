// veskctl: unregisters the installation of the current user or presets its
// proxy. The proxy goes through the engine library's exported plain
// function; unregister runs the same exchange and removal as the exported
// UnRegister through the library's classes, so that it can tell whether the
// service confirmed.

#include "CCheckedUnregister.h"
#include "CCtlTexts.h"
#include "VeskUserVersion.h"
#include "config/CConfiguration.h"
#include "config/CPlatformPaths.h"
#include "diagnostics/CVeskLogger.h"
#include "engine/ExportedFunctions.h"
#include "engine/StaleTemporaryFiles.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using vesk::tools::CCtlTexts;

// Exit codes.
constexpr int kOk = 0;
constexpr int kServiceRefused = 1;
constexpr int kUsage = 2;
constexpr int kNotDone = 3;
constexpr int kServiceUnreachable = 4;

// Marked for the catalogue; translated where it is printed.
#define VESK_TEXT(text) text
constexpr const char* kUsageText =
    VESK_TEXT("Usage:\n"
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
              "  veskctl --version\n"
              "\n"
              "Exit status: 0 done (unregister: the service confirmed); 1 the service\n"
              "answered unregister but did not confirm (the local data is deleted all the\n"
              "same); 2 wrong arguments; 3 not done: the local data could not be deleted\n"
              "completely, or the proxy settings could not be stored (for example without a\n"
              "usable Vesk.ini in the program folder); 4 unregister had no readable answer\n"
              "from the service (not reached, or a broken answer): only the local data was\n"
              "deleted.\n");

std::string UsageText()
{
    return CCtlTexts::Tr(kUsageText);
}

int Usage(const std::string& problem)
{
    std::cerr << "veskctl: " << problem << "\n\n" << UsageText();
    return kUsage;
}

// The folder UnRegister removes; empty when no per-user data folder is known.
std::string MakerFolder()
{
    const std::string base = vesk::common::CPlatformPaths::GetUserDataFolder(false);
    return base.empty() ? std::string() : base + "/Larkmoor Zerazori";
}

// Says what the service made of the request; returns the exit code.
int ReportService(vesk::tools::CCheckedUnregister::EOutcome outcome, int code,
                  const std::string& failure)
{
    using vesk::tools::CCheckedUnregister;
    switch (outcome)
    {
    case CCheckedUnregister::Confirmed:
        std::cout << CCtlTexts::Tr("The alert service confirmed the unregistration.\n");
        return kOk;
    case CCheckedUnregister::NotConfirmed:
        std::cerr << "veskctl: "
                  << (code != 0 ? CCtlTexts::Tr("the alert service did not confirm the "
                                                "unregistration: it answered with code %1.\n",
                                                std::to_string(code))
                                : CCtlTexts::Tr("the alert service did not confirm the "
                                                "unregistration: its answer held no status.\n"));
        return kServiceRefused;
    case CCheckedUnregister::NoAnswer:
        break;
    }
    std::cerr << "veskctl: "
              << CCtlTexts::Tr("the alert service could not be reached or gave no readable "
                               "answer (%1); it may still count this installation as "
                               "registered.\n",
                               failure);
    return kServiceUnreachable;
}

int RunUnregister()
{
    using vesk::tools::CCheckedUnregister;
    CCheckedUnregister::EOutcome outcome = CCheckedUnregister::NoAnswer;
    int code = 0;
    std::string failure;
    try
    {
        CCheckedUnregister unregister;
        outcome = unregister.Run();
        code = unregister.GetCode();
        failure = unregister.GetFailure();
    }
    catch (const std::exception& e)
    {
        // The request could not even be made (no configuration).
        failure = e.what();
    }
    const int result = ReportService(outcome, code, failure);
    const std::string folder = MakerFolder();
    std::error_code error;
    if (!folder.empty() && std::filesystem::exists(std::filesystem::symlink_status(folder, error)))
    {
        std::cerr << "veskctl: "
                  << CCtlTexts::Tr("the local data could not be deleted completely: %1\n", folder);
        return kNotDone;
    }
    if (result == kServiceUnreachable)
        std::cerr << "veskctl: " << CCtlTexts::Tr("only the local data was deleted.\n");
    else
        std::cout << CCtlTexts::Tr("The local data was deleted.\n");
    return result;
}

// Reads the settings back as the next start of the program will and compares
// them with what this process was asked to store (as the setters keep it).
bool ProxyIsStored()
{
    try
    {
        const auto& asked = vesk::common::CConfiguration::Instance();
        const auto stored = vesk::common::CConfiguration::CreateDetached();
        return stored->UserSettings().GetUseProxy() == asked.UserSettings().GetUseProxy() &&
               stored->UserSettings().GetProxyAddress() == asked.UserSettings().GetProxyAddress() &&
               stored->UserSettings().GetProxyPort() == asked.UserSettings().GetProxyPort() &&
               stored->UserSettings().GetProxyUserID() == asked.UserSettings().GetProxyUserID() &&
               stored->UserSettings().GetProxyPassword() == asked.UserSettings().GetProxyPassword();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Temporary files that a killed run (of the program or of this tool) left
// in the data folder, as the program's start sweeps them.
void SweepCrashLeftovers()
{
    try
    {
        vesk::common::RemoveStaleTemporaryFiles(vesk::common::CConfiguration::Instance());
    }
    catch (const std::exception&)
    {
        // No configuration: the save that follows says so.
    }
}

int RunSetProxy(const std::vector<std::string>& args)
{
    if (args.size() != 5)
        return Usage(CCtlTexts::Tr("set-proxy takes five arguments: 1 ADDRESS PORT USER PASSWORD"));
    if (args[0] != "1")
        return Usage(CCtlTexts::Tr("the first argument of set-proxy must be 1 (the proxy can only "
                                   "be switched on); nothing was changed"));
    if (args[1].empty())
        return Usage(CCtlTexts::Tr("set-proxy needs a proxy ADDRESS; nothing was changed"));
    std::string password = args[4];
    if (password == "-" && !std::getline(std::cin, password))
        return Usage(CCtlTexts::Tr("no password on standard input; nothing was changed"));
    SweepCrashLeftovers();
    // A failed save is never taken for success, also when the file happens
    // to hold the same values already.
    const bool saved = vesk::common::StoreProxySettings(
        args[0].c_str(), args[1].c_str(), args[2].c_str(), args[3].c_str(), password.c_str());
    const bool readBack = saved && ProxyIsStored();
    if (saved && !readBack)
        vesk::common::CVeskLogger("veskctl set-proxy")
            .LogEvent("The proxy settings were saved, but the settings file reads back others "
                      "(another program changed them since, or the file cannot be read)");
    if (!readBack)
    {
        std::cerr << "veskctl: "
                  << CCtlTexts::Tr("the proxy settings could not be stored (see the log).\n");
        return kNotDone;
    }
    std::cout << CCtlTexts::Tr("Proxy switched on: %1:%2\n", args[1], args[2]);
    return kOk;
}
} // namespace

int main(int argc, char** argv)
{
    CCtlTexts::Install();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage(CCtlTexts::Tr("no command given"));
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help")
    {
        std::cout << UsageText();
        return kOk;
    }
    if (command == "--version" || command == "-v")
    {
        if (args.size() != 1)
            return Usage(CCtlTexts::Tr("--version takes no arguments"));
        std::cout << "veskctl (VESK!) " << VESK_USER_VERSION << "\n";
        return kOk;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "unregister")
    {
        if (!rest.empty())
            return Usage(CCtlTexts::Tr("unregister takes no arguments"));
        return RunUnregister();
    }
    if (command == "set-proxy")
        return RunSetProxy(rest);
    return Usage(CCtlTexts::Tr("unknown command '%1'", command));
}
