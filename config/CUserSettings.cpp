#include "config/CUserSettings.h"

#include "config/CRegistration.h"
#include "config/SettingText.h"

#include <utility>

namespace vesk::common
{
namespace
{
constexpr const char* kSettings = "Settings";

enum class EKind
{
    Flag,
    Number,
    Text,
    // A text enciphered under the installation key.
    Secret,
};

// One setting: its key in section "Settings" and what it holds. A flag is
// stored as onText or offText and reads as defaultOn unless its text is
// the other one (in any letter case); a number reads as its leading digits
// (0 without), a text as stored.
struct SRow
{
    const char* key;
    EKind kind;
    bool defaultOn = false;
    const char* onText = nullptr;
    const char* offText = nullptr;
};

using Key = CUserSettings::Key;
constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);

// One row per setting, in the order of CUserSettings::Key.
constexpr std::array<SRow, kCount> kRows = {{
    {"Use Proxy Settings", EKind::Flag, false, "TRUE", "FALSE"},
    {"Proxy Address", EKind::Text},
    {"Proxy Port", EKind::Text},
    {"Proxy UserID", EKind::Text},
    {"Proxy Password", EKind::Secret},
    {"Audible Notification", EKind::Flag, true, "TRUE", "FALSE"},
    {"Main Window State", EKind::Flag, true, "VISIBLE", "HIDDEN"},
    {"Main Window Left", EKind::Number},
    {"Main Window Top", EKind::Number},
}};

constexpr bool EveryRowNamed()
{
    for (const SRow& row : kRows)
        if (row.key == nullptr || (row.kind == EKind::Flag && row.offText == nullptr))
            return false;
    return true;
}
static_assert(EveryRowNamed(), "a Key without its row");

std::size_t Index(Key key)
{
    return static_cast<std::size_t>(key);
}

const SRow& Row(Key key)
{
    return kRows[Index(key)];
}

// A setter of one kind for a key of another.
void RequireKind(bool held)
{
    if (!held)
        throw std::bad_variant_access();
}
} // namespace

CUserSettings::CUserSettings(CSettingsFile& file, CRegistration& registration)
    : m_file(file), m_registration(registration), m_passwordKey(registration.GetInstallationKey())
{
    for (std::size_t i = 0; i < kCount; ++i)
    {
        const SRow& row = kRows[i];
        switch (row.kind)
        {
        case EKind::Flag:
            m_values[i] = EqualsNoCase(file.Read(kSettings, row.key),
                                       row.defaultOn ? row.offText : row.onText)
                              ? !row.defaultOn
                              : row.defaultOn;
            break;
        case EKind::Number:
            m_values[i] = LeadingInteger(file.Read(kSettings, row.key));
            break;
        case EKind::Text:
            m_values[i] = file.Read(kSettings, row.key);
            break;
        case EKind::Secret:
            m_values[i] = file.ReadEnciphered(kSettings, row.key, m_passwordKey, &IsPlainText);
            break;
        }
    }
    registration.AttachSettings(*this);
}

bool CUserSettings::Flag(Key key) const
{
    std::lock_guard lock(m_mutex);
    return std::get<bool>(m_values[Index(key)]);
}

int CUserSettings::Number(Key key) const
{
    std::lock_guard lock(m_mutex);
    return std::get<int>(m_values[Index(key)]);
}

std::string CUserSettings::Text(Key key) const
{
    std::lock_guard lock(m_mutex);
    return std::get<std::string>(m_values[Index(key)]);
}

bool CUserSettings::SetFlag(Key key, bool on)
{
    RequireKind(Row(key).kind == EKind::Flag);
    return Store(key, on);
}

bool CUserSettings::SetNumber(Key key, int value)
{
    RequireKind(Row(key).kind == EKind::Number);
    return Store(key, value);
}

bool CUserSettings::SetText(Key key, const std::string& text)
{
    RequireKind(Row(key).kind == EKind::Text || Row(key).kind == EKind::Secret);
    return Store(key, Trimmed(text));
}

bool CUserSettings::Store(Key key, Value value)
{
    m_registration.ReloadWhileUnknown();
    std::lock_guard lock(m_mutex);
    m_values[Index(key)] = std::move(value);
    return m_file.Write({Stored(key)});
}

bool CUserSettings::SetProxySettings(bool on, const std::string& address, const std::string& port,
                                     const std::string& userID, const std::string& password)
{
    m_registration.ReloadWhileUnknown();
    std::lock_guard lock(m_mutex);
    m_values[Index(Key::UseProxy)] = on;
    m_values[Index(Key::ProxyAddress)] = Trimmed(address);
    m_values[Index(Key::ProxyPort)] = Trimmed(port);
    m_values[Index(Key::ProxyUserID)] = Trimmed(userID);
    m_values[Index(Key::ProxyPassword)] = Trimmed(password);
    return m_file.Write({
        Stored(Key::UseProxy),
        Stored(Key::ProxyAddress),
        Stored(Key::ProxyPort),
        Stored(Key::ProxyUserID),
        Stored(Key::ProxyPassword),
    });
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
    values.push_back(Stored(Key::ProxyPassword));
    return m_file.Write(values);
}

CIniFile::SValue CUserSettings::Stored(Key key) const
{
    const SRow& row = Row(key);
    const Value& value = m_values[Index(key)];
    switch (row.kind)
    {
    case EKind::Flag:
        return {kSettings, row.key, std::get<bool>(value) ? row.onText : row.offText};
    case EKind::Number:
        return {kSettings, row.key, std::to_string(std::get<int>(value))};
    case EKind::Text:
        return {kSettings, row.key, std::get<std::string>(value)};
    case EKind::Secret:
        break;
    }
    return {kSettings, row.key,
            CSettingsFile::StoredForm(std::get<std::string>(value), m_passwordKey)};
}

} // namespace vesk::common
