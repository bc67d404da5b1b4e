#include "config/CUserSettings.h"

#include "config/SettingText.h"

#include <utility>

namespace vesk::common
{
namespace
{
constexpr const char* kSettings = "Settings";
constexpr const char* kUseProxy = "Use Proxy Settings";
constexpr const char* kProxyAddress = "Proxy Address";
constexpr const char* kProxyPort = "Proxy Port";
constexpr const char* kProxyUserID = "Proxy UserID";
constexpr const char* kProxyPassword = "Proxy Password";
constexpr const char* kAudible = "Audible Notification";
constexpr const char* kWindowState = "Main Window State";
constexpr const char* kWindowLeft = "Main Window Left";
constexpr const char* kWindowTop = "Main Window Top";

const char* WindowStateText(bool visible)
{
    return visible ? "VISIBLE" : "HIDDEN";
}
} // namespace

CUserSettings::CUserSettings(CSettingsFile& file, SCipherKey passwordKey)
    : m_file(file), m_passwordKey(std::move(passwordKey))
{
    m_proxyAddress = file.Read(kSettings, kProxyAddress);
    m_proxyPort = file.Read(kSettings, kProxyPort);
    m_proxyUserID = file.Read(kSettings, kProxyUserID);
    m_proxyPassword = file.ReadEnciphered(kSettings, kProxyPassword, m_passwordKey, &IsPlainText);
    m_useProxy = EqualsNoCase(file.Read(kSettings, kUseProxy), "TRUE");
    m_audibleNotification = !EqualsNoCase(file.Read(kSettings, kAudible), "FALSE");
    m_mainWindowState = !EqualsNoCase(file.Read(kSettings, kWindowState), "HIDDEN");
    m_mainWindowTop = LeadingInteger(file.Read(kSettings, kWindowTop));
    m_mainWindowLeft = LeadingInteger(file.Read(kSettings, kWindowLeft));
}

#define VESK_GUARDED_GETTER(Type, Name, member)                                                    \
    Type CUserSettings::Name() const                                                               \
    {                                                                                              \
        std::lock_guard lock(m_mutex);                                                             \
        return member;                                                                             \
    }
VESK_GUARDED_GETTER(bool, GetUseProxy, m_useProxy)
VESK_GUARDED_GETTER(std::string, GetProxyAddress, m_proxyAddress)
VESK_GUARDED_GETTER(std::string, GetProxyPort, m_proxyPort)
VESK_GUARDED_GETTER(std::string, GetProxyUserID, m_proxyUserID)
VESK_GUARDED_GETTER(std::string, GetProxyPassword, m_proxyPassword)
VESK_GUARDED_GETTER(bool, GetAudibleNotification, m_audibleNotification)
VESK_GUARDED_GETTER(bool, GetMainWindowState, m_mainWindowState)
VESK_GUARDED_GETTER(int, GetMainWindowLeft, m_mainWindowLeft)
VESK_GUARDED_GETTER(int, GetMainWindowTop, m_mainWindowTop)
#undef VESK_GUARDED_GETTER

template <typename T>
bool CUserSettings::Store(T& member, T value, const char* key, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    member = std::move(value);
    return m_file.Write({{kSettings, key, text}});
}

bool CUserSettings::SetAudibleNotification(bool on)
{
    return Store(m_audibleNotification, on, kAudible, FlagText(on));
}

bool CUserSettings::SetUseProxy(bool on)
{
    return Store(m_useProxy, on, kUseProxy, FlagText(on));
}

bool CUserSettings::SetProxyAddress(const std::string& address)
{
    const std::string text = Trimmed(address);
    return Store(m_proxyAddress, text, kProxyAddress, text);
}

bool CUserSettings::SetProxyPort(const std::string& port)
{
    const std::string text = Trimmed(port);
    return Store(m_proxyPort, text, kProxyPort, text);
}

bool CUserSettings::SetProxyUserID(const std::string& userID)
{
    const std::string text = Trimmed(userID);
    return Store(m_proxyUserID, text, kProxyUserID, text);
}

bool CUserSettings::SetProxyPassword(const std::string& password)
{
    std::lock_guard lock(m_mutex);
    m_proxyPassword = Trimmed(password);
    return m_file.Write({PasswordValue()});
}

bool CUserSettings::SetProxySettings(bool on, const std::string& address, const std::string& port,
                                     const std::string& userID, const std::string& password)
{
    std::lock_guard lock(m_mutex);
    m_useProxy = on;
    m_proxyAddress = Trimmed(address);
    m_proxyPort = Trimmed(port);
    m_proxyUserID = Trimmed(userID);
    m_proxyPassword = Trimmed(password);
    return m_file.Write({
        {kSettings, kUseProxy, FlagText(on)},
        {kSettings, kProxyAddress, m_proxyAddress},
        {kSettings, kProxyPort, m_proxyPort},
        {kSettings, kProxyUserID, m_proxyUserID},
        PasswordValue(),
    });
}

bool CUserSettings::SetMainWindowState(bool visible)
{
    return Store(m_mainWindowState, visible, kWindowState, WindowStateText(visible));
}

bool CUserSettings::SetMainWindowLeft(int left)
{
    return Store(m_mainWindowLeft, left, kWindowLeft, std::to_string(left));
}

bool CUserSettings::SetMainWindowTop(int top)
{
    return Store(m_mainWindowTop, top, kWindowTop, std::to_string(top));
}

void CUserSettings::SetPasswordKey(const SCipherKey& passwordKey)
{
    std::lock_guard lock(m_mutex);
    m_passwordKey = passwordKey;
}

bool CUserSettings::StoreWithPasswordKey(std::vector<CIniFile::SValue> values,
                                         const SCipherKey& passwordKey)
{
    std::lock_guard lock(m_mutex);
    m_passwordKey = passwordKey;
    values.push_back(PasswordValue());
    return m_file.Write(values);
}

CIniFile::SValue CUserSettings::PasswordValue() const
{
    return {kSettings, kProxyPassword, CSettingsFile::StoredForm(m_proxyPassword, m_passwordKey)};
}

} // namespace vesk::common
