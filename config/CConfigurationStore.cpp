#include "config/CConfigurationStore.h"

#include "config/CConfiguration.h"
#include "config/CPlatformPaths.h"
#include "config/CStringTable.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"

namespace vesk::common
{

const char* const CConfigurationStore::DefaultStoreKeyFirst = "k7m;q2x9wd";
const char* const CConfigurationStore::DefaultStoreKeySecond = "r4tz8pn1vb6";

namespace
{
constexpr const char* kRegistration = "Registration";
constexpr const char* kInstallationID = "Installation ID";
constexpr const char* kChecksum = "Checksum";
} // namespace

CConfigurationStore::CConfigurationStore(CConfiguration& configuration)
    : m_configuration(configuration)
{
    FindProgramFolder();
    FindDataFolder();
    ReadStoreKeys();
    KeyWithStoreKeys();
    if (m_configuration.m_installationID.empty())
        LoadRegistration();
    KeyWithInstallationKey();
}

void CConfigurationStore::FindProgramFolder()
{
    CConfiguration& c = m_configuration;
    if (c.m_programPath.empty())
        c.m_programPath = CPlatformPaths::GetProgramPath();
    if (c.m_configurationFilename.empty())
        c.m_configurationFilename =
            c.m_programPath + "/" + CStringTable::Get(150) + "/" + CStringTable::Get(161);
    m_programIni.SetFileName(c.m_configurationFilename);
}

void CConfigurationStore::FindDataFolder()
{
    CConfiguration& c = m_configuration;
    std::string folder = CPlatformPaths::GetUserDataFolder(true);
    if (!folder.empty())
    {
        folder += "/Larkmoor Zerazori";
        CFileSystem::MakeDirectory(folder, 0700);
        folder += "/Vesk";
        CFileSystem::MakeDirectory(folder, 0700);
        c.m_dataPath = folder;
        c.m_configuration2Filename = folder + "/" + CStringTable::Get(160);
    }
    m_dataIni.SetFileName(c.m_configuration2Filename);
}

void CConfigurationStore::ReadStoreKeys()
{
    m_storeKeyFirst = m_programIni.GetValue("Configuration", "Store Key 1");
    m_storeKeySecond = m_programIni.GetValue("Configuration", "Store Key 2");
    if (m_storeKeyFirst.empty())
        m_storeKeyFirst = DefaultStoreKeyFirst;
    if (m_storeKeySecond.empty())
        m_storeKeySecond = DefaultStoreKeySecond;
}

void CConfigurationStore::KeyWithStoreKeys()
{
    m_dataIni.SetKey(m_storeKeyFirst, m_storeKeySecond);
}

void CConfigurationStore::KeyWithInstallationKey()
{
    m_programIni.SetKey(m_configuration.m_installationID, m_configuration.m_checksum);
    m_dataIni.SetKey(m_configuration.m_installationID, m_configuration.m_checksum);
}

void CConfigurationStore::LoadRegistration()
{
    CConfiguration& c = m_configuration;
    const std::string raw = m_dataIni.ReadValue(kRegistration, kInstallationID, false);
    if (raw.size() == 16)
    {
        // An identifier kept in clear text: store it enciphered from now on.
        c.m_installationID = raw;
        m_dataIni.WriteValue(kRegistration, kInstallationID, raw, true);
        c.m_checksum = m_dataIni.ReadValue(kRegistration, kChecksum, false);
        m_dataIni.WriteValue(kRegistration, kChecksum, c.m_checksum, true);
        return;
    }
    c.m_installationID = ReadEncrypted(kRegistration, kInstallationID);
    c.m_checksum = ReadEncrypted(kRegistration, kChecksum);
}

std::string CConfigurationStore::ReadEncrypted(const char* section, const char* key)
{
    try
    {
        return m_dataIni.ReadValue(section, key, true);
    }
    catch (const std::exception&)
    {
        CVeskException e("Unable to decipher \"%s\"/\"%s\" of \"%s\"", section, key,
                         m_dataIni.GetFileName().c_str());
        CVeskLogger("vesk::common::CConfigurationStore::ReadEncrypted").LogEvent(e);
        throw e;
    }
}

} // namespace vesk::common
