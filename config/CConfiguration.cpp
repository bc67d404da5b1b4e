#include "config/CConfiguration.h"

#include "config/CStringTable.h"
#include "config/SettingText.h"
#include "config/URLParts.h"
#include "diagnostics/CVeskLogger.h"
#include "diagnostics/LogPath.h"

#include <atomic>

namespace vesk::common
{
namespace
{
constexpr const char* kProgramSection = "Configuration";

// Server action names in the string table.
enum EActionString : int
{
    InstallFormAction = 200,
    InstallConfirmAction = 201,
    CreateSessionAction = 202,
    TellAFriendAction = 300,
    UpdateRegistrationAction = 301,
    GetMessagesAction = 302,
    UnregisterAction = 304,
};

std::atomic<const CConfiguration*> g_instance{nullptr};

constexpr const char* kLoadSource = "vesk::common::CConfiguration::CConfiguration";

// "Vesk.ini" as read once. Only a file of the size settings files have is
// read: of a larger one the whole lines of its first part.
std::string ReadProgramIniText(const CIniFile& programIni)
{
    CIniFile::SSnapshot snapshot = programIni.ReadSnapshot();
    if (snapshot.state == CIniFile::State::TooLarge)
    {
        const std::size_t lineEnd = snapshot.contents.find_last_of('\n');
        snapshot.contents.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
        CVeskLogger(kLoadSource, SeverityWarning)
            .LogEvent("Program settings file \"%s\" is larger than %zu bytes: only its lines "
                      "before that are read",
                      programIni.GetFileName().c_str(), CIniFile::MaxFileBytes);
    }
    else if (snapshot.state == CIniFile::State::Unreadable)
        CVeskLogger(kLoadSource, SeverityWarning)
            .LogEvent("Program settings file \"%s\" cannot be read: %s",
                      programIni.GetFileName().c_str(), snapshot.problem.c_str());
    return std::move(snapshot.contents);
}

// "Max Response Size": a body cap no larger than the ceiling.
std::uint64_t MaxResponseSize(const std::string& text, const std::string& fileName)
{
    const std::uint64_t configured = PositiveNumber(text);
    if (configured <= CConfiguration::MaxResponseSizeCeiling)
        return configured;
    CVeskLogger(kLoadSource, SeverityWarning)
        .LogEvent("\"Max Response Size\" of \"%s\" is %llu, above the ceiling of %llu bytes: "
                  "the ceiling is applied",
                  fileName.c_str(), static_cast<unsigned long long>(configured),
                  static_cast<unsigned long long>(CConfiguration::MaxResponseSizeCeiling));
    return CConfiguration::MaxResponseSizeCeiling;
}

std::string InstanceLogFilename()
{
    const CConfiguration* instance = g_instance.load();
    return instance != nullptr ? instance->Paths().GetLogFilename() : std::string();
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
    : m_paths(CInstallationPaths::Find()), m_programIni(m_paths.GetConfigurationFilename()),
      m_programIniText(ReadProgramIniText(m_programIni)), m_settingsFile(m_paths),
      m_registration(m_settingsFile, m_programIniText), m_settings(m_settingsFile, m_registration),
      m_version(VESK_PRODUCT_VERSION)
{
    ReadProgramIni();
    m_tellAFriendAction = CStringTable::Get(TellAFriendAction);
    m_updateRegistrationAction = CStringTable::Get(UpdateRegistrationAction);
    m_getMessagesAction = CStringTable::Get(GetMessagesAction);
    m_unregisterAction = CStringTable::Get(UnregisterAction);
    m_installFormAction = CStringTable::Get(InstallFormAction);
    m_installConfirmAction = CStringTable::Get(InstallConfirmAction);
    m_createSessionAction = CStringTable::Get(CreateSessionAction);
    m_valid = true;
    m_settingsFile.RepairDamage();
}

CConfiguration::~CConfiguration()
{
    if (g_instance.load() == this)
    {
        SetLogFilenameProvider(nullptr);
        g_instance.store(nullptr);
    }
}

void CConfiguration::ReadProgramIni()
{
    const auto value = [this](const char* key)
    { return CIniFile::ValueIn(m_programIniText, kProgramSection, key); };
    m_messageURL = value("Message URL");
    m_registrationURL = value("Registration URL");
    // Throws (logged) for an unusable URL: the program cannot work without.
    SplitURL(m_messageURL);
    SplitURL(m_registrationURL);
    m_caBundle = value("CA Bundle");
    m_maxResponseSize = MaxResponseSize(value("Max Response Size"), m_programIni.GetFileName());
}

std::string CConfiguration::StripBuildNumber(const std::string& version)
{
    const std::size_t first = version.find('.');
    if (first == std::string::npos)
        return version;
    const std::size_t second = version.find('.', first + 1);
    return second == std::string::npos ? version : version.substr(0, second);
}

std::string CConfiguration::TakeSettingsNotice()
{
    return m_settingsFile.TakeNotice();
}

} // namespace vesk::common
