#include "config/CSettingsFile.h"

#include "config/CEncryptedIniFile.h"
#include "config/CInstallationPaths.h"
#include "diagnostics/CDamagedFile.h"
#include "diagnostics/CVeskLogger.h"

namespace vesk::common
{
namespace
{

// The log has always named these records after the class that once opened
// the settings file; tools that read the log look for these names.
constexpr const char* kCheckSource = "vesk::common::CConfigurationStore::CheckDataFileReadable";
constexpr const char* kReadSource = "vesk::common::CConfigurationStore::ReadEncrypted";
constexpr const char* kRepairSource = "vesk::common::CConfigurationStore::RepairDamage";

CEncryptedIniFile KeyedFile(const std::string& fileName, const SCipherKey& cipherKey)
{
    CEncryptedIniFile file(fileName);
    file.SetKey(cipherKey.first, cipherKey.second);
    return file;
}
} // namespace

CSettingsFile::CSettingsFile(const CInstallationPaths& paths)
    : m_paths(paths), m_file(paths.GetSettingsFilename())
{
    MoveAsideWhenUnreadable();
}

void CSettingsFile::MoveAsideWhenUnreadable()
{
    const std::string& fileName = m_file.GetFileName();
    if (fileName.empty() || m_file.IsReadable())
        return;
    std::string problem;
    const std::string aside = CDamagedFile::MoveAside(fileName, problem);
    CVeskLogger(kCheckSource)
        .LogEvent("Settings file \"%s\" cannot be read; every setting starts from its default "
                  "and %s",
                  fileName.c_str(),
                  aside.empty() ? ("it could not be moved aside: " + problem).c_str()
                                : ("it was moved to \"" + aside + "\"").c_str());
    m_notice = DamagedNotice;
}

std::string CSettingsFile::Read(const char* section, const char* key) const
{
    return m_file.GetValue(section, key);
}

std::string CSettingsFile::ReadEnciphered(const char* section, const char* key,
                                          const SCipherKey& cipherKey)
{
    try
    {
        return KeyedFile(m_file.GetFileName(), cipherKey).ReadValue(section, key, true);
    }
    catch (const std::exception&)
    {
        CVeskLogger(kReadSource)
            .LogEvent("Unable to decipher \"%s\"/\"%s\" of \"%s\"", section, key,
                      m_file.GetFileName().c_str());
        std::lock_guard lock(m_mutex);
        if (!m_repaired)
            m_undecipherable.emplace_back(section, key);
        return std::string();
    }
}

std::string CSettingsFile::StoredForm(const std::string& value, const SCipherKey& cipherKey)
{
    return KeyedFile(std::string(), cipherKey).StoredForm(value, true);
}

bool CSettingsFile::Write(const std::vector<CIniFile::SValue>& values)
{
    // A folder that cannot be made shows as the write's own failure.
    m_paths.RestoreDataFolder();
    return m_file.SetValues(values);
}

void CSettingsFile::RepairDamage()
{
    std::lock_guard lock(m_mutex);
    m_repaired = true;
    if (m_undecipherable.empty())
        return;
    const std::string& fileName = m_file.GetFileName();
    std::string keys;
    std::vector<CIniFile::SValue> resets;
    for (const auto& [section, key] : m_undecipherable)
    {
        keys += (keys.empty() ? "\"" : ", \"") + section + "\"/\"" + key + "\"";
        resets.push_back({section, key, std::string()});
    }
    m_undecipherable.clear();
    std::string problem;
    const std::string copy = CDamagedFile::CopyAside(fileName, m_file.GetContents(), problem);
    const bool reset = Write(resets);
    CVeskLogger(kRepairSource)
        .LogEvent("Settings file \"%s\" is damaged: %s could not be deciphered and %s to the "
                  "default; every other setting is kept; %s",
                  fileName.c_str(), keys.c_str(), reset ? "were reset" : "could not be reset",
                  copy.empty() ? ("no copy could be kept: " + problem).c_str()
                               : ("a copy was kept as \"" + copy + "\"").c_str());
    m_notice = DamagedNotice;
}

std::string CSettingsFile::TakeNotice()
{
    std::lock_guard lock(m_mutex);
    std::string notice;
    notice.swap(m_notice);
    return notice;
}

} // namespace vesk::common
