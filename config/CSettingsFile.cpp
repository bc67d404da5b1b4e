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
    : m_paths(paths), m_file(paths.GetConfiguration2Filename())
{
    MoveAsideWhenDamaged();
}

void CSettingsFile::MoveAsideWhenDamaged()
{
    const std::string& fileName = m_file.GetFileName();
    if (fileName.empty())
        return;
    CIniFile::SSnapshot snapshot = m_file.ReadSnapshot();
    if (snapshot.state == CIniFile::State::Sound)
    {
        m_contents = std::move(snapshot.contents);
        m_loadedContents = m_contents;
        return;
    }
    std::string problem;
    const std::string aside = CDamagedFile::MoveAside(fileName, problem);
    CVeskLogger(kCheckSource)
        .LogEvent("Settings file \"%s\" cannot be read (%s); every setting starts from its "
                  "default and %s",
                  fileName.c_str(), snapshot.problem.c_str(),
                  aside.empty() ? ("it could not be moved aside: " + problem).c_str()
                                : ("it was moved to \"" + aside + "\"").c_str());
    m_notice = DamagedNotice;
}

std::string CSettingsFile::Read(const char* section, const char* key) const
{
    std::lock_guard lock(m_mutex);
    return CIniFile::ValueIn(m_contents, section, key);
}

void CSettingsFile::Reread()
{
    CIniFile::SSnapshot snapshot = m_file.ReadSnapshot();
    // A file damaged while the program runs reads as empty; the next start
    // sets it aside.
    if (snapshot.state != CIniFile::State::Sound)
        snapshot.contents.clear();
    std::lock_guard lock(m_mutex);
    m_contents = std::move(snapshot.contents);
}

std::string CSettingsFile::ReadEnciphered(const char* section, const char* key,
                                          const SCipherKey& cipherKey, ValueCheck isSound,
                                          bool* damaged)
{
    const std::string stored = Read(section, key);
    if (damaged != nullptr)
        *damaged = false;
    if (stored.empty())
        return stored;
    std::string value;
    try
    {
        value = KeyedFile(std::string(), cipherKey).Decipher(stored);
    }
    catch (const std::exception&)
    {
        value.clear();
    }
    // Nothing is ever stored enciphered as the empty text.
    if (!value.empty() && isSound(value))
        return value;
    CVeskLogger(kReadSource)
        .LogEvent("Unable to decipher \"%s\"/\"%s\" of \"%s\"", section, key,
                  m_file.GetFileName().c_str());
    Remember(section, key, stored);
    if (damaged != nullptr)
        *damaged = true;
    return std::string();
}

void CSettingsFile::MarkDamaged(const char* section, const char* key)
{
    const std::string stored = Read(section, key);
    if (!stored.empty())
        Remember(section, key, stored);
}

void CSettingsFile::Remember(const char* section, const char* key, const std::string& stored)
{
    std::lock_guard lock(m_mutex);
    if (m_repaired)
        return;
    for (const CIniFile::SValue& known : m_undecipherable)
        if (known.section == section && known.key == key)
            return;
    m_undecipherable.push_back({section, key, stored});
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
    const std::string loaded = std::move(m_loadedContents);
    m_loadedContents.clear();
    if (m_undecipherable.empty())
        return;
    const std::string& fileName = m_file.GetFileName();
    std::string keys;
    for (const CIniFile::SValue& value : m_undecipherable)
        keys += (keys.empty() ? "\"" : ", \"") + value.section + "\"/\"" + value.key + "\"";
    std::string problem;
    const std::string copy = CDamagedFile::CopyAside(fileName, loaded, problem);
    // Only what is still the damaged text goes: a value that another process
    // stored since is sound.
    m_paths.RestoreDataFolder();
    const bool reset = m_file.ResetUnchanged(m_undecipherable);
    m_undecipherable.clear();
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
