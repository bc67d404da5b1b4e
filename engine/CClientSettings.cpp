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
    return Configuration().GetDataPath();
}

std::string CClientSettings::GetProgramPath() const
{
    return Configuration().GetProgramPath();
}

std::string CClientSettings::GetImagesFolder() const
{
    return Configuration().GetImagesFolder();
}

std::string CClientSettings::GetHelpFilename() const
{
    return Configuration().GetHelpFilename();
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
    const CConfiguration& config = Configuration();
    return {config.GetUseProxy(), config.GetProxyAddress(), config.GetProxyPort(),
            config.GetProxyUserID(), config.GetProxyPassword()};
}

bool CClientSettings::SetProxy(const SProxy& proxy)
{
    CConfiguration& config = Configuration();
    return proxy.use ? config.SetProxySettings(true, proxy.address, proxy.port, proxy.userID,
                                               proxy.password)
                     : config.SetUseProxy(false);
}

bool CClientSettings::GetAudibleNotification() const
{
    return Configuration().GetAudibleNotification();
}

bool CClientSettings::SetAudibleNotification(bool on)
{
    return Configuration().SetAudibleNotification(on);
}

bool CClientSettings::GetMainWindowState() const
{
    return Configuration().GetMainWindowState();
}

int CClientSettings::GetMainWindowLeft() const
{
    return Configuration().GetMainWindowLeft();
}

int CClientSettings::GetMainWindowTop() const
{
    return Configuration().GetMainWindowTop();
}

bool CClientSettings::SetMainWindowState(bool visible)
{
    return Configuration().SetMainWindowState(visible);
}

bool CClientSettings::SetMainWindowLeft(int left)
{
    return Configuration().SetMainWindowLeft(left);
}

bool CClientSettings::SetMainWindowTop(int top)
{
    return Configuration().SetMainWindowTop(top);
}

} // namespace vesk::common
