#include "config/CInstallationPaths.h"

#include "config/CPlatformPaths.h"
#include "diagnostics/CFileSystem.h"

namespace vesk::common
{
namespace
{
std::string Under(const std::string& folder, const char* name)
{
    return folder + "/" + name;
}

// The user data folder with the maker's and the product's folder under it,
// each created owner-only; "" when the user data folder is not known.
std::string DataFolder()
{
    const std::string userData = CPlatformPaths::GetUserDataFolder(true);
    if (userData.empty())
        return std::string();
    const std::string maker = Under(userData, CInstallationPaths::MakerFolderName);
    CFileSystem::MakeDirectory(maker, 0700);
    const std::string product = Under(maker, CInstallationPaths::ProductFolderName);
    CFileSystem::MakeDirectory(product, 0700);
    return product;
}
} // namespace

CInstallationPaths CInstallationPaths::Find()
{
    CInstallationPaths paths;
    paths.m_programPath = CPlatformPaths::GetProgramPath();
    paths.m_dataPath = DataFolder();
    paths.BuildNames();
    paths.CreateFolders();
    return paths;
}

void CInstallationPaths::BuildNames()
{
    m_programIniFilename = Under(m_programPath, ProgramIniName);
    m_encryptionKeyFilename = Under(m_programPath, EncryptionKeyName);
    m_helpFilename = Under(m_programPath, HelpName);
    m_imagesFolder = Under(m_programPath, ImagesFolderName);
    if (!m_dataPath.empty())
        m_settingsFilename = Under(m_dataPath, SettingsName);
    m_logFilename = Under(m_dataPath, LogName);
    m_messagesFilename = Under(m_dataPath, MessagesName);
    m_headlinesFilename = Under(m_dataPath, HeadlinesName);
    m_displayableHeadlinesFilename = Under(m_dataPath, DisplayableHeadlinesName);
    m_updatesFilename = Under(m_dataPath, UpdatesName);
    m_updatesFolder = Under(m_dataPath, UpdatesFolderName);
    m_installScriptFilename = Under(m_updatesFolder, InstallScriptName);
}

void CInstallationPaths::CreateFolders() const
{
    // Without a data folder the updates folder would land in "/".
    if (!m_dataPath.empty())
        CFileSystem::MakeDirectory(m_updatesFolder, 0700);
    // The images ship with the program; a missing folder is only created
    // when the program folder is writable.
    CFileSystem::MakeDirectory(m_imagesFolder, 0755);
}

void CInstallationPaths::RestoreDataFolder() const
{
    if (!m_dataPath.empty() && !CFileSystem::Exists(m_dataPath))
        CFileSystem::MakeDirectories(m_dataPath, 0700);
}

} // namespace vesk::common
