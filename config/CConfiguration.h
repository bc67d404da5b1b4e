#pragma once

#include "VeskExport.h"
#include "config/CIniFile.h"
#include "config/CInstallationPaths.h"
#include "config/CRegistration.h"
#include "config/CScheduler.h"
#include "config/CSettingsFile.h"
#include "config/CUserSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vesk::common
{

// Everything fixed for one installation or chosen by the user, in one place
// for its callers: folders and file names (CInstallationPaths), the user's
// settings (CUserSettings) and the registration (CRegistration), both kept
// in "Vesk.dat" in the per-user data folder (CSettingsFile) and written
// through by every setter, and what "Vesk.ini" in the program folder and the
// library fix: the version, the server action names, the schedule, the two
// service URLs, the extra CA certificates and the response size limit.
//
// Paths, names and what "Vesk.ini" says do not change after construction.
// The user's settings and the registration data can be changed by one
// thread while others read them, so they are guarded and returned by value.
class VESK_EXPORT CConfiguration
{
public:
    // The one configuration, built on the first call. Construction throws a
    // std::exception when "Vesk.ini" lacks a usable "Message URL" or
    // "Registration URL"; the next call then tries again. Values of
    // "Vesk.dat" that cannot be deciphered start from their defaults (see
    // TakeSettingsNotice).
    static CConfiguration& Instance();
    // A configuration of its own, loaded as at start-up (tools and tests).
    static std::unique_ptr<CConfiguration> CreateDetached();

    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;
    ~CConfiguration();

    bool IsValid() const { return m_valid; }

    const std::string& GetEncryptionKeyFilename() const
    {
        return m_paths.GetEncryptionKeyFilename();
    }
    const std::string& GetHelpFilename() const { return m_paths.GetHelpFilename(); }
    const std::string& GetLogFilename() const { return m_paths.GetLogFilename(); }
    const std::string& GetMessagesFilename() const { return m_paths.GetMessagesFilename(); }
    const std::string& GetHeadlinesFilename() const { return m_paths.GetHeadlinesFilename(); }
    const std::string& GetUpdatesFilename() const { return m_paths.GetUpdatesFilename(); }
    const std::string& GetUpdatesFolder() const { return m_paths.GetUpdatesFolder(); }
    const std::string& GetDisplayableHeadlinesFilename() const
    {
        return m_paths.GetDisplayableHeadlinesFilename();
    }
    const std::string& GetInstallScriptFilename() const
    {
        return m_paths.GetInstallScriptFilename();
    }
    const std::string& GetImagesFolder() const { return m_paths.GetImagesFolder(); }
    const std::string& GetProgramPath() const { return m_paths.GetProgramPath(); }
    const std::string& GetConfigurationFilename() const { return m_paths.GetProgramIniFilename(); }
    const std::string& GetConfiguration2Filename() const { return m_paths.GetSettingsFilename(); }
    const std::string& GetDataPath() const { return m_paths.GetDataPath(); }
    const std::string& GetVersion() const { return m_version; }
    std::string GetVersionWithoutBuildNumber() const { return StripBuildNumber(m_version); }
    // A version up to, not including, its second "."; all of it with fewer.
    static std::string StripBuildNumber(const std::string& version);
    // Extra CA certificates to trust for the service (PEM file), from
    // "Vesk.ini"; empty when none is named.
    const std::string& GetCABundle() const { return m_caBundle; }
    // The largest response body to accept, in bytes, from "Vesk.ini"; 0 when
    // none is set (or the value is not a positive number). A value above
    // MaxResponseSizeCeiling gives the ceiling (logged).
    std::uint64_t GetMaxResponseSize() const { return m_maxResponseSize; }
    static constexpr std::uint64_t MaxResponseSizeCeiling = std::uint64_t{1} << 30;

    bool GetUseProxy() const { return m_settings.GetUseProxy(); }
    std::string GetProxyAddress() const { return m_settings.GetProxyAddress(); }
    std::string GetProxyPort() const { return m_settings.GetProxyPort(); }
    std::string GetProxyUserID() const { return m_settings.GetProxyUserID(); }
    std::string GetProxyPassword() const { return m_settings.GetProxyPassword(); }
    std::string GetInstallationID() const { return m_registration.GetInstallationID(); }
    std::string GetChecksum() const { return m_registration.GetChecksum(); }
    bool GetAudibleNotification() const { return m_settings.GetAudibleNotification(); }
    bool GetMainWindowState() const { return m_settings.GetMainWindowState(); }
    int GetMainWindowLeft() const { return m_settings.GetMainWindowLeft(); }
    int GetMainWindowTop() const { return m_settings.GetMainWindowTop(); }
    std::string GetRegisterPostData() const { return m_registration.GetRegisterPostData(); }
    std::string GetRegisterURLResource() const { return m_registration.GetRegisterURLResource(); }

    const std::string& GetGetMessagesURLAction() const { return m_getMessagesAction; }
    const std::string& GetTellAFriendURLAction() const { return m_tellAFriendAction; }
    const std::string& GetUpdateRegistrationURLAction() const { return m_updateRegistrationAction; }
    const std::string& GetUnregisterURLAction() const { return m_unregisterAction; }
    const std::string& GetInstallFormURLAction() const { return m_installFormAction; }
    const std::string& GetInstallConfirmURLAction() const { return m_installConfirmAction; }
    const std::string& GetCreateSessionURLAction() const { return m_createSessionAction; }

    std::uint32_t GetInitialWaitForPolling() const
    {
        return m_scheduler.GetInitialWaitForPolling();
    }
    std::uint32_t GetPollingInterval() const { return m_scheduler.GetPollingInterval(); }
    std::uint32_t GetHeadlineRefreshInterval() const
    {
        return m_scheduler.GetHeadlineRefreshInterval();
    }
    // Tests only, before any thread reads the schedule.
    void SetSchedulerForTesting(const CScheduler& scheduler) { m_scheduler = scheduler; }

    // "Message URL" and "Registration URL" of "Vesk.ini" as written there;
    // construction refused them unless SplitURL accepts them.
    const std::string& GetMessageURL() const { return m_messageURL; }
    const std::string& GetRegistrationURL() const { return m_registrationURL; }

    // The setters write through to "Vesk.dat" at once. Each returns false
    // when the file could not be written (the failure is logged); the value
    // then holds for this run only.
    bool SetAudibleNotification(bool on);
    bool SetUseProxy(bool on);
    bool SetProxyAddress(const std::string& address);
    bool SetProxyPort(const std::string& port);
    bool SetProxyUserID(const std::string& userID);
    bool SetProxyPassword(const std::string& password);
    // All five proxy values in one replace of the file: after a crash it
    // holds either every old or every new value, never a mix.
    bool SetProxySettings(bool on, const std::string& address, const std::string& port,
                          const std::string& userID, const std::string& password);
    bool SetMainWindowState(bool visible);
    bool SetMainWindowLeft(int left);
    bool SetMainWindowTop(int top);
    bool SetRegisterURLResource(const std::string& resource);
    void SetRegisterPostData(const std::string& postData); // memory only
    bool SetNewInstallationID(const std::string& id);
    bool SetNewChecksum(const std::string& checksum);
    bool SetNewInstallationIDChecksum(const std::string& id, const std::string& checksum);

    // What the user should be told once about the settings file found
    // damaged at load (its damaged values were reset, a copy kept); "" when
    // it was sound. Taking it clears it.
    std::string TakeSettingsNotice();

private:
    CConfiguration();
    void ReadProgramIni();
    // The user's settings, ready for a write: while no installation ID is
    // known, the registration is read again first.
    CUserSettings& SettingsForWrite();

    const CInstallationPaths m_paths;
    const CIniFile m_programIni;
    // "Vesk.ini" read once; all its values come from this.
    const std::string m_programIniText;
    CSettingsFile m_settingsFile;
    CRegistration m_registration;
    CUserSettings m_settings;
    bool m_valid = false;
    std::string m_version;
    std::string m_getMessagesAction;
    std::string m_tellAFriendAction;
    std::string m_updateRegistrationAction;
    std::string m_unregisterAction;
    std::string m_installFormAction;
    std::string m_installConfirmAction;
    std::string m_createSessionAction;
    CScheduler m_scheduler;
    std::string m_messageURL;
    std::string m_registrationURL;
    std::string m_caBundle;
    std::uint64_t m_maxResponseSize = 0;
};

} // namespace vesk::common
