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
// for its callers: it hands out its parts, the folders and file names
// (Paths()), the user's settings (UserSettings()) and the registration
// (Registration()), both kept in "Vesk.dat" in the per-user data folder
// (CSettingsFile) and written through by every setter, and holds what
// "Vesk.ini" in the program folder and the library fix: the version, the
// server action names, the schedule, the two service URLs, the extra CA
// certificates and the response size limit.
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

    // Its parts: the folders and file names, the user's settings and the
    // registration.
    const CInstallationPaths& Paths() const { return m_paths; }
    CUserSettings& UserSettings() { return m_settings; }
    const CUserSettings& UserSettings() const { return m_settings; }
    CRegistration& Registration() { return m_registration; }
    const CRegistration& Registration() const { return m_registration; }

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

    // What the user should be told once about the settings file found
    // damaged at load (its damaged values were reset, a copy kept); "" when
    // it was sound. Taking it clears it.
    std::string TakeSettingsNotice();

private:
    CConfiguration();
    void ReadProgramIni();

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
