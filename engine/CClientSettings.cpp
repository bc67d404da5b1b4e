#include "engine/CClientSettings.h"

#include "config/CConfiguration.h"
#include "config/CPlatformPaths.h"
#include "config/CSettingsFile.h"
#include "config/CStringTable.h"

#include <string_view>

namespace vesk::common
{
namespace
{
static_assert(std::string_view(IClientSettings::DamagedNotice) == CSettingsFile::DamagedNotice);

CConfiguration& Configuration()
{
    return CConfiguration::Instance();
}

const CInstallationPaths& Paths()
{
    return Configuration().Paths();
}

CUserSettings& UserSettings()
{
    return Configuration().UserSettings();
}
} // namespace

std::string IClientSettings::ProgramFolder()
{
    return CPlatformPaths::GetProgramPath();
}

std::size_t IClientSettings::LoadEngineLanguage(const std::string& programFolder,
                                                const std::string& language)
{
    return CStringTable::LoadLanguage(programFolder, language);
}

bool CClientSettings::IsValid()
{
    try
    {
        return Configuration().IsValid();
    }
    catch (...)
    {
        return false;
    }
}

std::string CClientSettings::GetDataPath() const
{
    return Paths().GetDataPath();
}

std::string CClientSettings::GetProgramPath() const
{
    return Paths().GetProgramPath();
}

std::string CClientSettings::GetImagesFolder() const
{
    return Paths().GetImagesFolder();
}

std::string CClientSettings::GetHelpFilename() const
{
    return Paths().GetHelpFilename();
}

std::string CClientSettings::GetCABundle() const
{
    return Configuration().GetCABundle();
}

std::vector<std::string> CClientSettings::GetServiceURLs() const
{
    const CConfiguration& config = Configuration();
    return {config.GetMessageURL(), config.GetRegistrationURL()};
}

std::string CClientSettings::TakeSettingsNotice()
{
    return Configuration().TakeSettingsNotice();
}

IClientSettings::SProxy CClientSettings::GetProxy() const
{
    const CUserSettings& settings = UserSettings();
    return {settings.GetUseProxy(), settings.GetProxyAddress(), settings.GetProxyPort(),
            settings.GetProxyUserID(), settings.GetProxyPassword()};
}

bool CClientSettings::SetProxy(const SProxy& proxy)
{
    CUserSettings& settings = UserSettings();
    return proxy.use ? settings.SetProxySettings(true, proxy.address, proxy.port, proxy.userID,
                                                 proxy.password)
                     : settings.SetUseProxy(false);
}

bool CClientSettings::GetAudibleNotification() const
{
    return UserSettings().GetAudibleNotification();
}

bool CClientSettings::SetAudibleNotification(bool on)
{
    return UserSettings().SetAudibleNotification(on);
}

bool CClientSettings::GetMainWindowState() const
{
    return UserSettings().GetMainWindowState();
}

int CClientSettings::GetMainWindowLeft() const
{
    return UserSettings().GetMainWindowLeft();
}

int CClientSettings::GetMainWindowTop() const
{
    return UserSettings().GetMainWindowTop();
}

bool CClientSettings::SetMainWindowState(bool visible)
{
    return UserSettings().SetMainWindowState(visible);
}

bool CClientSettings::SetMainWindowLeft(int left)
{
    return UserSettings().SetMainWindowLeft(left);
}

bool CClientSettings::SetMainWindowTop(int top)
{
    return UserSettings().SetMainWindowTop(top);
}

} // namespace vesk::common
