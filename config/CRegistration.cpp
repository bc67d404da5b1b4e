#include "config/CRegistration.h"

#include "config/CUserSettings.h"
#include "config/SettingText.h"

#include <vector>

namespace vesk::common
{

const char* const CRegistration::DefaultStoreKeyFirst = "k7m;q2x9wd";
const char* const CRegistration::DefaultStoreKeySecond = "r4tz8pn1vb6";

namespace
{
constexpr const char* kRegistration = "Registration";
constexpr const char* kInstallationID = "Installation ID";
constexpr const char* kChecksum = "Checksum";
constexpr const char* kRegisterURLResource = "RegisterURLResource";
// A clear-text identifier has this length; an enciphered one is longer.
constexpr std::size_t kClearIDLength = 16;

std::string OrDefault(std::string text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

SCipherKey StoreKey(const std::string& programIniText)
{
    return {OrDefault(CIniFile::ValueIn(programIniText, "Configuration", "Store Key 1"),
                      CRegistration::DefaultStoreKeyFirst),
            OrDefault(CIniFile::ValueIn(programIniText, "Configuration", "Store Key 2"),
                      CRegistration::DefaultStoreKeySecond)};
}
} // namespace

CRegistration::CRegistration(CSettingsFile& file, const std::string& programIniText)
    : m_file(file), m_storeKey(StoreKey(programIniText))
{
    Load();
    m_registerURLResource = file.Read(kRegistration, kRegisterURLResource);
}

void CRegistration::Load()
{
    const std::string raw = m_file.Read(kRegistration, kInstallationID);
    if (raw.size() == kClearIDLength)
    {
        // An identifier kept in clear text: store it enciphered from now on.
        m_installationID = raw;
        m_checksum = m_file.Read(kRegistration, kChecksum);
        m_file.Write({
            {kRegistration, kInstallationID, CSettingsFile::StoredForm(raw, m_storeKey)},
            {kRegistration, kChecksum, CSettingsFile::StoredForm(m_checksum, m_storeKey)},
        });
        return;
    }
    bool idDamaged = false;
    bool checksumDamaged = false;
    m_installationID = m_file.ReadEnciphered(kRegistration, kInstallationID, m_storeKey,
                                             &IsInstallationIDForm, &idDamaged);
    m_checksum = m_file.ReadEnciphered(kRegistration, kChecksum, m_storeKey, &IsIssuedToken,
                                       &checksumDamaged);
    // The two make one identity: half of it is never sent, so the
    // installation enrolls again instead of polling with it.
    if (idDamaged || checksumDamaged)
    {
        m_file.MarkDamaged(kRegistration, idDamaged ? kChecksum : kInstallationID);
        m_installationID.clear();
        m_checksum.clear();
    }
}

#define VESK_GUARDED_GETTER(Type, Name, ...)                                                       \
    Type CRegistration::Name() const                                                               \
    {                                                                                              \
        std::lock_guard lock(m_mutex);                                                             \
        return __VA_ARGS__;                                                                        \
    }
VESK_GUARDED_GETTER(std::string, GetInstallationID, m_installationID)
VESK_GUARDED_GETTER(std::string, GetChecksum, m_checksum)
VESK_GUARDED_GETTER(SCipherKey, GetInstallationKey, SCipherKey{m_installationID, m_checksum})
VESK_GUARDED_GETTER(std::string, GetRegisterPostData, m_registerPostData)
VESK_GUARDED_GETTER(std::string, GetRegisterURLResource, m_registerURLResource)
#undef VESK_GUARDED_GETTER

void CRegistration::SetRegisterPostData(const std::string& postData)
{
    std::lock_guard lock(m_mutex);
    m_registerPostData = postData;
}

bool CRegistration::SetRegisterURLResource(const std::string& resource)
{
    std::lock_guard lock(m_mutex);
    ReloadLocked();
    m_registerURLResource = resource;
    return m_file.Write({{kRegistration, kRegisterURLResource, resource}});
}

bool CRegistration::SetNewInstallationID(const std::string& id)
{
    return Change(&id, nullptr);
}

bool CRegistration::SetNewChecksum(const std::string& checksum)
{
    return Change(nullptr, &checksum);
}

bool CRegistration::SetNewInstallationIDChecksum(const std::string& id, const std::string& checksum)
{
    return Change(&id, &checksum);
}

bool CRegistration::Change(const std::string* id, const std::string* checksum)
{
    std::lock_guard lock(m_mutex);
    ReloadLocked();
    std::vector<CIniFile::SValue> values;
    if (id != nullptr)
    {
        values.push_back(
            {kRegistration, kInstallationID, CSettingsFile::StoredForm(*id, m_storeKey)});
        m_installationID = *id;
    }
    if (checksum != nullptr)
    {
        values.push_back(
            {kRegistration, kChecksum, CSettingsFile::StoredForm(*checksum, m_storeKey)});
        m_checksum = *checksum;
    }
    // The password is enciphered under the installation key: keep it
    // readable under the new one.
    if (m_settings == nullptr)
        return m_file.Write(values);
    return m_settings->StoreWithPasswordKey(std::move(values), {m_installationID, m_checksum});
}

void CRegistration::ReloadWhileUnknown()
{
    std::lock_guard lock(m_mutex);
    ReloadLocked();
}

void CRegistration::ReloadLocked()
{
    if (!m_installationID.empty())
        return;
    m_file.Reread();
    Load();
    if (m_settings != nullptr)
        m_settings->SetPasswordKey({m_installationID, m_checksum});
}

} // namespace vesk::common
