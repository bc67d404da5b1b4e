#pragma once

#include "VeskExport.h"
#include "config/CSettingsFile.h"

#include <array>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace vesk::common
{

class CRegistration;

// The user's choices, kept in section "Settings" of the settings file: the
// proxy, the notification sound and the main window's state and position.
// Each is one row of the table in CUserSettings.cpp (its key, its kind and
// its default), named by Key; adding one is a name here and a row there.
// Read once when built; every setter writes its value through at once and
// returns false when the file could not be written (logged), the value then
// holding for this run only. While no installation ID is known, a setter
// first has the registration read again (CRegistration::ReloadWhileUnknown).
// The proxy password is enciphered under the installation key, which the
// registration hands over when it changes.
class VESK_EXPORT CUserSettings
{
public:
    enum class Key
    {
        UseProxy,
        ProxyAddress,
        ProxyPort,
        ProxyUserID,
        ProxyPassword,
        AudibleNotification,
        MainWindowState,
        MainWindowLeft,
        MainWindowTop,
        Count
    };

    // Reads every setting, the password under registration's installation
    // key, and hands itself to registration.
    CUserSettings(CSettingsFile& file, CRegistration& registration);

    CUserSettings(const CUserSettings&) = delete;
    CUserSettings& operator=(const CUserSettings&) = delete;

    // A setting by its key, as its kind holds it: a flag, a number or a
    // text (stored without surrounding blanks). Asking a key of one kind
    // for another throws std::bad_variant_access.
    bool Flag(Key key) const;
    int Number(Key key) const;
    std::string Text(Key key) const;
    bool SetFlag(Key key, bool on);
    bool SetNumber(Key key, int value);
    bool SetText(Key key, const std::string& text);

    bool GetUseProxy() const { return Flag(Key::UseProxy); }
    std::string GetProxyAddress() const { return Text(Key::ProxyAddress); }
    std::string GetProxyPort() const { return Text(Key::ProxyPort); }
    std::string GetProxyUserID() const { return Text(Key::ProxyUserID); }
    std::string GetProxyPassword() const { return Text(Key::ProxyPassword); }
    bool GetAudibleNotification() const { return Flag(Key::AudibleNotification); }
    bool GetMainWindowState() const { return Flag(Key::MainWindowState); }
    int GetMainWindowLeft() const { return Number(Key::MainWindowLeft); }
    int GetMainWindowTop() const { return Number(Key::MainWindowTop); }

    bool SetAudibleNotification(bool on) { return SetFlag(Key::AudibleNotification, on); }
    bool SetUseProxy(bool on) { return SetFlag(Key::UseProxy, on); }
    bool SetProxyAddress(const std::string& address) { return SetText(Key::ProxyAddress, address); }
    bool SetProxyPort(const std::string& port) { return SetText(Key::ProxyPort, port); }
    bool SetProxyUserID(const std::string& userID) { return SetText(Key::ProxyUserID, userID); }
    bool SetProxyPassword(const std::string& password)
    {
        return SetText(Key::ProxyPassword, password);
    }
    // All five proxy values in one replace of the file: after a crash it
    // holds either every old or every new value, never a mix.
    bool SetProxySettings(bool on, const std::string& address, const std::string& port,
                          const std::string& userID, const std::string& password);
    bool SetMainWindowState(bool visible) { return SetFlag(Key::MainWindowState, visible); }
    bool SetMainWindowLeft(int left) { return SetNumber(Key::MainWindowLeft, left); }
    bool SetMainWindowTop(int top) { return SetNumber(Key::MainWindowTop, top); }

    // For the registration, which holds its own lock meanwhile.
    // The installation key changed with nothing to store (the registration
    // was read again from the file).
    void SetPasswordKey(const SCipherKey& passwordKey);
    // The installation key changes: stores values (the new registration)
    // and the password enciphered under the new key in one replace, so that
    // a crash never leaves the password under a key that no longer exists.
    bool StoreWithPasswordKey(std::vector<CIniFile::SValue> values, const SCipherKey& passwordKey);

private:
    using Value = std::variant<bool, int, std::string>;

    // Assigns the setting and stores it, under the lock.
    bool Store(Key key, Value value);
    // The setting as the file stores it; under the lock.
    CIniFile::SValue Stored(Key key) const;

    CSettingsFile& m_file;
    CRegistration& m_registration;
    // Guards every member below. Setters hold it across their write, so the
    // file and memory end with the same value when two setters race.
    mutable std::mutex m_mutex;
    SCipherKey m_passwordKey;
    std::array<Value, static_cast<std::size_t>(Key::Count)> m_values;
};

} // namespace vesk::common
