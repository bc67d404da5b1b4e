#include "config/CConfigurationStore.h"

#include "config/CConfiguration.h"
#include "config/CPlatformPaths.h"
#include "config/CStringTable.h"
#include "diagnostics/CDamagedFile.h"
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
constexpr const char* kDamagedNotice =
    "Some saved settings were damaged and have been reset; see the log.";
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
    CheckDataFileReadable();
}

void CConfigurationStore::CheckDataFileReadable()
{
    CConfiguration& c = m_configuration;
    if (c.m_dataFileChecked || c.m_configuration2Filename.empty())
        return;
    c.m_dataFileChecked = true;
    if (m_dataIni.IsReadable())
        return;
    std::string problem;
    const std::string aside = CDamagedFile::MoveAside(c.m_configuration2Filename, problem);
    CVeskLogger("vesk::common::CConfigurationStore::CheckDataFileReadable")
        .LogEvent("Settings file \"%s\" cannot be read; every setting starts from its default "
                  "and %s",
                  c.m_configuration2Filename.c_str(),
                  aside.empty() ? ("it could not be moved aside: " + problem).c_str()
                                : ("it was moved to \"" + aside + "\"").c_str());
    c.m_settingsNotice = kDamagedNotice;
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
        c.m_checksum = m_dataIni.ReadValue(kRegistration, kChecksum, false);
        m_dataIni.SetValues({
            {kRegistration, kInstallationID, m_dataIni.StoredForm(raw, true)},
            {kRegistration, kChecksum, m_dataIni.StoredForm(c.m_checksum, true)},
        });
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
        CVeskLogger("vesk::common::CConfigurationStore::ReadEncrypted")
            .LogEvent("Unable to decipher \"%s\"/\"%s\" of \"%s\"", section, key,
                      m_dataIni.GetFileName().c_str());
        m_undecipherable.emplace_back(section, key);
        return std::string();
    }
}

void CConfigurationStore::RepairDamage()
{
    if (m_undecipherable.empty())
        return;
    const std::string& fileName = m_dataIni.GetFileName();
    std::string keys;
    std::vector<CIniFile::SValue> resets;
    for (const auto& [section, key] : m_undecipherable)
    {
        keys += (keys.empty() ? "\"" : ", \"") + section + "\"/\"" + key + "\"";
        resets.push_back({section, key, std::string()});
    }
    std::string problem;
    const std::string copy = CDamagedFile::CopyAside(fileName, m_dataIni.GetContents(), problem);
    const bool reset = m_dataIni.SetValues(resets);
    CVeskLogger("vesk::common::CConfigurationStore::RepairDamage")
        .LogEvent("Settings file \"%s\" is damaged: %s could not be deciphered and %s to the "
                  "default; every other setting is kept; %s",
                  fileName.c_str(), keys.c_str(), reset ? "were reset" : "could not be reset",
                  copy.empty() ? ("no copy could be kept: " + problem).c_str()
                               : ("a copy was kept as \"" + copy + "\"").c_str());
    m_undecipherable.clear();
    m_configuration.m_settingsNotice = kDamagedNotice;
}

} // namespace vesk::common
