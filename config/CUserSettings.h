#pragma once

#include "VeskExport.h"
#include "config/CSettingsFile.h"

#include <mutex>
#include <string>
#include <vector>

namespace vesk::common
{

// The user's choices, kept in section "Settings" of the settings file: the
// proxy, the notification sound and the main window's state and position.
// Read once when built; every setter writes its value through at once and
// returns false when the file could not be written (logged), the value then
// holding for this run only. The proxy password is enciphered under the
// installation key, which the registration hands over when it changes.
class VESK_EXPORT CUserSettings
{
public:
    CUserSettings(CSettingsFile& file, SCipherKey passwordKey);

    CUserSettings(const CUserSettings&) = delete;
    CUserSettings& operator=(const CUserSettings&) = delete;

    bool GetUseProxy() const;
    std::string GetProxyAddress() const;
    std::string GetProxyPort() const;
    std::string GetProxyUserID() const;
    std::string GetProxyPassword() const;
    bool GetAudibleNotification() const;
    bool GetMainWindowState() const;
    int GetMainWindowLeft() const;
    int GetMainWindowTop() const;

    // The four proxy texts are stored without surrounding blanks.
    bool SetAudibleNotification(bool on);
    bool SetUseProxy(bool on);
    bool SetProxyAddress(const std::string& address);
    bool SetProxyPort(const std::string& port);
    bool SetProxyUserID(const std::string& userID);
    bool SetProxyPassword(const std::string& password);
    // All five proxy values in one replace of the file.
    bool SetProxySettings(bool on, const std::string& address, const std::string& port,
                          const std::string& userID, const std::string& password);
    bool SetMainWindowState(bool visible);
    bool SetMainWindowLeft(int left);
    bool SetMainWindowTop(int top);

    // The installation key changed with nothing to store (the registration
    // was read again from the file).
    void SetPasswordKey(const SCipherKey& passwordKey);
    // The installation key changes: stores values (the new registration)
    // and the password enciphered under the new key in one replace, so that
    // a crash never leaves the password under a key that no longer exists.
    bool StoreWithPasswordKey(std::vector<CIniFile::SValue> values, const SCipherKey& passwordKey);

private:
    // Assigns member and stores text under key, both under the lock.
    template <typename T> bool Store(T& member, T value, const char* key, const std::string& text);
    CIniFile::SValue PasswordValue() const;

    CSettingsFile& m_file;
    // Guards every member below. Setters hold it across their write, so the
    // file and memory end with the same value when two setters race.
    mutable std::mutex m_mutex;
    SCipherKey m_passwordKey;
    bool m_useProxy = false;
    std::string m_proxyAddress;
    std::string m_proxyPort;
    std::string m_proxyUserID;
    std::string m_proxyPassword;
    bool m_audibleNotification = true;
    bool m_mainWindowState = true;
    int m_mainWindowLeft = 0;
    int m_mainWindowTop = 0;
};

} // namespace vesk::common
