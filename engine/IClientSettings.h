#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vesk::common
{

// What the desktop client reads and writes of the configuration: the user's
// choices and the installation's folders and service addresses. The engine
// hands it out (IEngine::Settings). The configuration is loaded at the first
// call that needs it. Every setter writes its value through to the settings
// file at once and returns false when the file could not be written (the
// failure is logged); the value then holds for this run only.
class VESK_EXPORT IClientSettings
{
public:
    // The one notice TakeSettingsNotice gives; the client shows it in the
    // user's language.
    static constexpr const char* DamagedNotice =
        "Some saved settings were damaged and have been reset; see the log.";

    struct SProxy
    {
        bool use = false;
        std::string address;
        std::string port;
        std::string userID;
        std::string password;
    };

    virtual ~IClientSettings() = default;

    // False when the configuration cannot be loaded.
    virtual bool IsValid() = 0;
    virtual std::string GetDataPath() const = 0;
    virtual std::string GetProgramPath() const = 0;
    virtual std::string GetImagesFolder() const = 0;
    virtual std::string GetHelpFilename() const = 0;
    // Extra CA certificates to trust for the service, as "Vesk.ini" names
    // them; "" when none is named.
    virtual std::string GetCABundle() const = 0;
    // "Message URL" and "Registration URL" of "Vesk.ini", in that order.
    virtual std::vector<std::string> GetServiceURLs() const = 0;
    // What the user should be told once about the settings file found
    // damaged at load; "" when it was sound. Taking it clears it.
    virtual std::string TakeSettingsNotice() = 0;

    virtual SProxy GetProxy() const = 0;
    // With use, all five values in one replace of the file; without, only
    // the switch is stored and the other values stay.
    virtual bool SetProxy(const SProxy& proxy) = 0;
    virtual bool GetAudibleNotification() const = 0;
    virtual bool SetAudibleNotification(bool on) = 0;
    virtual bool GetMainWindowState() const = 0;
    virtual int GetMainWindowLeft() const = 0;
    virtual int GetMainWindowTop() const = 0;
    virtual bool SetMainWindowState(bool visible) = 0;
    virtual bool SetMainWindowLeft(int left) = 0;
    virtual bool SetMainWindowTop(int top) = 0;

    // The program folder, found without loading the configuration (for the
    // translations, before the program's single instance is known).
    static std::string ProgramFolder();
    // The engine's texts in language, from the program folder's "lang"
    // files; the number of texts loaded.
    static std::size_t LoadEngineLanguage(const std::string& programFolder,
                                          const std::string& language);
};

} // namespace vesk::common
