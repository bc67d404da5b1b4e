#pragma once

#include "VeskExport.h"
#include "config/CScheduler.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace vesk::common
{

class CConfigurationStore;

// Everything fixed for one installation or chosen by the user: folders, file
// names, the settings of "Vesk.ini" (program folder, read only) and
// "Vesk.dat" (per-user data folder, written through by every setter), the
// registration data, the version, the server action names, the schedule and
// the two service URLs.
//
// Paths, names and the service URLs do not change after construction. The
// user's settings and the registration data can be changed by one thread
// while others read them, so they are guarded and returned by value.
class VESK_EXPORT CConfiguration
{
public:
    // The one configuration, built on the first call. Construction throws a
    // std::exception when "Vesk.ini" lacks a usable "Message URL" or
    // "Registration URL" or a stored value cannot be deciphered; the next
    // call then tries again.
    static CConfiguration& Instance();
    // A configuration of its own, loaded as at start-up (tools and tests).
    static std::unique_ptr<CConfiguration> CreateDetached();

    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;
    ~CConfiguration();

    bool IsValid() const { return m_valid; }

    const std::string& GetEncryptionKeyFilename() const { return m_encryptionKeyFilename; }
    const std::string& GetHelpFilename() const { return m_helpFilename; }
    const std::string& GetLogFilename() const { return m_logFilename; }
    const std::string& GetMessagesFilename() const { return m_messagesFilename; }
    const std::string& GetHeadlinesFilename() const { return m_headlinesFilename; }
    const std::string& GetUpdatesFilename() const { return m_updatesFilename; }
    const std::string& GetUpdatesFolder() const { return m_updatesFolder; }
    const std::string& GetDisplayableHeadlinesFilename() const
    {
        return m_displayableHeadlinesFilename;
    }
    const std::string& GetInstallScriptFilename() const { return m_installScriptFilename; }
    const std::string& GetImagesFolder() const { return m_imagesFolder; }
    const std::string& GetProgramPath() const { return m_programPath; }
    const std::string& GetConfigurationFilename() const { return m_configurationFilename; }
    const std::string& GetConfiguration2Filename() const { return m_configuration2Filename; }
    const std::string& GetDataPath() const { return m_dataPath; }
    const std::string& GetVersion() const { return m_version; }
    std::string GetVersionWithoutBuildNumber() const { return StripBuildNumber(m_version); }
    // A version up to, not including, its second "."; all of it with fewer.
    static std::string StripBuildNumber(const std::string& version);
    // Extra CA certificates to trust for the service (PEM file), from
    // "Vesk.ini"; empty when none is named.
    const std::string& GetCABundle() const { return m_caBundle; }
    // The largest response body to accept, in bytes, from "Vesk.ini"; 0 when
    // none is set (or the value is not a positive number).
    std::uint64_t GetMaxResponseSize() const { return m_maxResponseSize; }

    bool GetUseProxy() const;
    std::string GetProxyAddress() const;
    std::string GetProxyPort() const;
    std::string GetProxyUserID() const;
    std::string GetProxyPassword() const;
    std::string GetInstallationID() const;
    std::string GetChecksum() const;
    bool GetAudibleNotification() const;
    bool GetMainWindowState() const;
    int GetMainWindowLeft() const;
    int GetMainWindowTop() const;
    std::string GetRegisterPostData() const;
    std::string GetRegisterURLResource() const;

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
    friend class CConfigurationStore;

    CConfiguration();
    bool LoadConfiguration(CConfigurationStore& store);
    void BuildFileNames();
    void ReadSettings(CConfigurationStore& store);
    void ReadServiceURLs(CConfigurationStore& store);
    bool WriteSetting(const char* key, const std::string& text, bool encrypt = false);
    bool ChangeRegistration(const std::string* id, const std::string* checksum);

    bool m_valid = false;
    std::string m_encryptionKeyFilename;
    std::string m_helpFilename;
    std::string m_logFilename;
    std::string m_messagesFilename;
    std::string m_headlinesFilename;
    std::string m_updatesFilename;
    std::string m_updatesFolder;
    std::string m_displayableHeadlinesFilename;
    std::string m_installScriptFilename;
    std::string m_imagesFolder;
    bool m_useProxy = false;
    std::string m_proxyAddress;
    std::string m_proxyPort;
    std::string m_proxyUserID;
    std::string m_proxyPassword;
    std::string m_programPath;
    std::string m_configurationFilename;
    std::string m_configuration2Filename;
    std::string m_installationID;
    std::string m_checksum;
    bool m_audibleNotification = true;
    bool m_mainWindowState = true;
    int m_mainWindowLeft = 0;
    int m_mainWindowTop = 0;
    std::string m_version;
    std::string m_dataPath;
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
    std::string m_registerPostData;
    std::string m_registerURLResource;
    std::string m_caBundle;
    std::uint64_t m_maxResponseSize = 0;
    std::string m_storeKeyFirst;
    std::string m_storeKeySecond;
    // The data file was checked for being readable (once per configuration).
    bool m_dataFileChecked = false;
    std::string m_settingsNotice;

    // Guards the settings and registration values; setters also hold it
    // across their file write so that two setters never interleave their
    // rewrites of "Vesk.dat".
    mutable std::recursive_mutex m_mutex;
};

} // namespace vesk::common
