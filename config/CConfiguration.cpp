#include "config/CConfiguration.h"

#include "config/CConfigurationStore.h"
#include "config/CStringTable.h"
#include "config/URLParts.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/LogPath.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

namespace vesk::common
{
namespace
{
constexpr const char* kSettings = "Settings";
constexpr const char* kRegistration = "Registration";

std::atomic<const CConfiguration*> g_instance{nullptr};

std::string InstanceLogFilename()
{
    const CConfiguration* instance = g_instance.load();
    return instance != nullptr ? instance->GetLogFilename() : std::string();
}

bool EqualsNoCase(const std::string& text, const char* word)
{
    return ::strcasecmp(text.c_str(), word) == 0;
}

// Leading decimal digits as a signed integer; 0 when there are none.
int LeadingInteger(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// A whole positive decimal number, blanks around it allowed; 0 otherwise.
std::uint64_t PositiveNumber(const std::string& text)
{
    const std::string digits = Trimmed(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

const char* Flag(bool on)
{
    return on ? "TRUE" : "FALSE";
}
} // namespace

CConfiguration& CConfiguration::Instance()
{
    static CConfiguration instance;
    static const bool registered = []
    {
        g_instance.store(&instance);
        SetLogFilenameProvider(&InstanceLogFilename);
        return true;
    }();
    (void)registered;
    return instance;
}

std::unique_ptr<CConfiguration> CConfiguration::CreateDetached()
{
    return std::unique_ptr<CConfiguration>(new CConfiguration());
}

CConfiguration::CConfiguration()
{
    CConfigurationStore store(*this);
    m_valid = LoadConfiguration(store);
    store.RepairDamage();
}

CConfiguration::~CConfiguration()
{
    if (g_instance.load() == this)
    {
        SetLogFilenameProvider(nullptr);
        g_instance.store(nullptr);
    }
}

bool CConfiguration::LoadConfiguration(CConfigurationStore& store)
{
    BuildFileNames();
    m_version = VESK_PRODUCT_VERSION;
    ReadSettings(store);
    ReadServiceURLs(store);
    m_tellAFriendAction = CStringTable::Get(300);
    m_updateRegistrationAction = CStringTable::Get(301);
    m_getMessagesAction = CStringTable::Get(302);
    m_unregisterAction = CStringTable::Get(304);
    m_installFormAction = CStringTable::Get(200);
    m_installConfirmAction = CStringTable::Get(201);
    m_createSessionAction = CStringTable::Get(202);
    m_caBundle = store.GetProgramIni().GetValue("Configuration", "CA Bundle");
    m_maxResponseSize =
        PositiveNumber(store.GetProgramIni().GetValue("Configuration", "Max Response Size"));
    return true;
}

void CConfiguration::BuildFileNames()
{
    const auto& s = CStringTable::Get;
    const std::string dataFolder = m_dataPath + "/" + s(153);
    m_encryptionKeyFilename = m_programPath + "/" + s(156) + "/" + s(163);
    m_helpFilename = m_programPath + "/" + s(152) + "/" + s(164);
    CFileSystem::MakeDirectory(m_dataPath + "/" + s(151), 0700);
    m_logFilename = m_dataPath + "/" + s(151) + "/" + s(162);
    CFileSystem::MakeDirectory(dataFolder, 0700);
    m_messagesFilename = dataFolder + "/" + s(165);
    m_headlinesFilename = dataFolder + "/" + s(166);
    m_displayableHeadlinesFilename = dataFolder + "/" + s(167);
    m_updatesFilename = dataFolder + "/" + s(168);
    m_updatesFolder = m_dataPath + "/" + s(155);
    CFileSystem::MakeDirectory(m_updatesFolder, 0700);
    m_installScriptFilename = m_updatesFolder + "/" + s(169);
    m_imagesFolder = m_programPath + "/" + s(158);
    // The images ship with the program; a missing folder is only created
    // when the program folder is writable.
    CFileSystem::MakeDirectory(m_imagesFolder, 0755);
}

void CConfiguration::ReadSettings(CConfigurationStore& store)
{
    CEncryptedIniFile& data = store.GetDataIni();
    m_proxyAddress = data.ReadValue(kSettings, "Proxy Address", false);
    m_proxyPort = data.ReadValue(kSettings, "Proxy Port", false);
    m_proxyUserID = data.ReadValue(kSettings, "Proxy UserID", false);
    m_proxyPassword = store.ReadEncrypted(kSettings, "Proxy Password");
    m_registerURLResource = data.ReadValue(kRegistration, "RegisterURLResource", false);
    m_useProxy = EqualsNoCase(data.ReadValue(kSettings, "Use Proxy Settings", false), "TRUE");
    m_audibleNotification =
        !EqualsNoCase(data.ReadValue(kSettings, "Audible Notification", false), "FALSE");
    m_mainWindowState =
        !EqualsNoCase(data.ReadValue(kSettings, "Main Window State", false), "HIDDEN");
    m_mainWindowTop = LeadingInteger(data.ReadValue(kSettings, "Main Window Top", false));
    m_mainWindowLeft = LeadingInteger(data.ReadValue(kSettings, "Main Window Left", false));
}

void CConfiguration::ReadServiceURLs(CConfigurationStore& store)
{
    CIniFile& program = store.GetProgramIni();
    m_messageURL = program.GetValue("Configuration", "Message URL");
    m_registrationURL = program.GetValue("Configuration", "Registration URL");
    // Throws (logged) for an unusable URL: the program cannot work without.
    SplitURL(m_messageURL);
    SplitURL(m_registrationURL);
}

std::string CConfiguration::StripBuildNumber(const std::string& version)
{
    const std::size_t first = version.find('.');
    if (first == std::string::npos)
        return version;
    const std::size_t second = version.find('.', first + 1);
    return second == std::string::npos ? version : version.substr(0, second);
}

#define VESK_GUARDED_GETTER(Type, Name, member)                                                    \
    Type CConfiguration::Name() const                                                              \
    {                                                                                              \
        std::lock_guard lock(m_mutex);                                                             \
        return member;                                                                             \
    }
VESK_GUARDED_GETTER(bool, GetUseProxy, m_useProxy)
VESK_GUARDED_GETTER(std::string, GetProxyAddress, m_proxyAddress)
VESK_GUARDED_GETTER(std::string, GetProxyPort, m_proxyPort)
VESK_GUARDED_GETTER(std::string, GetProxyUserID, m_proxyUserID)
VESK_GUARDED_GETTER(std::string, GetProxyPassword, m_proxyPassword)
VESK_GUARDED_GETTER(std::string, GetInstallationID, m_installationID)
VESK_GUARDED_GETTER(std::string, GetChecksum, m_checksum)
VESK_GUARDED_GETTER(bool, GetAudibleNotification, m_audibleNotification)
VESK_GUARDED_GETTER(bool, GetMainWindowState, m_mainWindowState)
VESK_GUARDED_GETTER(int, GetMainWindowLeft, m_mainWindowLeft)
VESK_GUARDED_GETTER(int, GetMainWindowTop, m_mainWindowTop)
VESK_GUARDED_GETTER(std::string, GetRegisterPostData, m_registerPostData)
VESK_GUARDED_GETTER(std::string, GetRegisterURLResource, m_registerURLResource)
#undef VESK_GUARDED_GETTER

bool CConfiguration::WriteSetting(const char* key, const std::string& text, bool encrypt)
{
    CConfigurationStore store(*this);
    return store.GetDataIni().WriteValue(kSettings, key, text, encrypt);
}

bool CConfiguration::SetAudibleNotification(bool on)
{
    std::lock_guard lock(m_mutex);
    m_audibleNotification = on;
    return WriteSetting("Audible Notification", Flag(on));
}

bool CConfiguration::SetUseProxy(bool on)
{
    std::lock_guard lock(m_mutex);
    m_useProxy = on;
    return WriteSetting("Use Proxy Settings", Flag(on));
}

bool CConfiguration::SetProxyAddress(const std::string& address)
{
    std::lock_guard lock(m_mutex);
    m_proxyAddress = Trimmed(address);
    return WriteSetting("Proxy Address", m_proxyAddress);
}

bool CConfiguration::SetProxyPort(const std::string& port)
{
    std::lock_guard lock(m_mutex);
    m_proxyPort = Trimmed(port);
    return WriteSetting("Proxy Port", m_proxyPort);
}

bool CConfiguration::SetProxyUserID(const std::string& userID)
{
    std::lock_guard lock(m_mutex);
    m_proxyUserID = Trimmed(userID);
    return WriteSetting("Proxy UserID", m_proxyUserID);
}

bool CConfiguration::SetProxyPassword(const std::string& password)
{
    std::lock_guard lock(m_mutex);
    m_proxyPassword = Trimmed(password);
    return WriteSetting("Proxy Password", m_proxyPassword, true);
}

bool CConfiguration::SetProxySettings(bool on, const std::string& address, const std::string& port,
                                      const std::string& userID, const std::string& password)
{
    std::lock_guard lock(m_mutex);
    m_useProxy = on;
    m_proxyAddress = Trimmed(address);
    m_proxyPort = Trimmed(port);
    m_proxyUserID = Trimmed(userID);
    m_proxyPassword = Trimmed(password);
    CConfigurationStore store(*this);
    CEncryptedIniFile& data = store.GetDataIni();
    return data.SetValues({
        {kSettings, "Use Proxy Settings", Flag(on)},
        {kSettings, "Proxy Address", m_proxyAddress},
        {kSettings, "Proxy Port", m_proxyPort},
        {kSettings, "Proxy UserID", m_proxyUserID},
        {kSettings, "Proxy Password", data.StoredForm(m_proxyPassword, true)},
    });
}

bool CConfiguration::SetMainWindowState(bool visible)
{
    std::lock_guard lock(m_mutex);
    m_mainWindowState = visible;
    return WriteSetting("Main Window State", visible ? "VISIBLE" : "HIDDEN");
}

bool CConfiguration::SetMainWindowLeft(int left)
{
    std::lock_guard lock(m_mutex);
    m_mainWindowLeft = left;
    return WriteSetting("Main Window Left", std::to_string(left));
}

bool CConfiguration::SetMainWindowTop(int top)
{
    std::lock_guard lock(m_mutex);
    m_mainWindowTop = top;
    return WriteSetting("Main Window Top", std::to_string(top));
}

bool CConfiguration::SetRegisterURLResource(const std::string& resource)
{
    std::lock_guard lock(m_mutex);
    m_registerURLResource = resource;
    CConfigurationStore store(*this);
    return store.GetDataIni().WriteValue(kRegistration, "RegisterURLResource", resource, false);
}

std::string CConfiguration::TakeSettingsNotice()
{
    std::lock_guard lock(m_mutex);
    std::string notice;
    notice.swap(m_settingsNotice);
    return notice;
}

void CConfiguration::SetRegisterPostData(const std::string& postData)
{
    std::lock_guard lock(m_mutex);
    m_registerPostData = postData;
}

bool CConfiguration::SetNewInstallationID(const std::string& id)
{
    return ChangeRegistration(&id, nullptr);
}

bool CConfiguration::SetNewChecksum(const std::string& checksum)
{
    return ChangeRegistration(nullptr, &checksum);
}

bool CConfiguration::SetNewInstallationIDChecksum(const std::string& id,
                                                  const std::string& checksum)
{
    return ChangeRegistration(&id, &checksum);
}

bool CConfiguration::ChangeRegistration(const std::string* id, const std::string* checksum)
{
    std::lock_guard lock(m_mutex);
    CConfigurationStore store(*this);
    store.KeyWithStoreKeys();
    CEncryptedIniFile& data = store.GetDataIni();
    std::vector<CIniFile::SValue> values;
    if (id != nullptr)
        values.push_back({kRegistration, "Installation ID", data.StoredForm(*id, true)});
    if (checksum != nullptr)
        values.push_back({kRegistration, "Checksum", data.StoredForm(*checksum, true)});
    if (id != nullptr)
        m_installationID = *id;
    if (checksum != nullptr)
        m_checksum = *checksum;
    // The password is enciphered under the installation key: keep it
    // readable under the new one. One replace of the file holds all, so a
    // crash never leaves it under a key that no longer exists.
    store.KeyWithInstallationKey();
    values.push_back({kSettings, "Proxy Password", data.StoredForm(m_proxyPassword, true)});
    return data.SetValues(values);
}

} // namespace vesk::common
