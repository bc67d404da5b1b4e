#pragma once

#include "VeskExport.h"
#include "config/CIniFile.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vesk::common
{

class CInstallationPaths;

// The two key strings a value of the settings file is enciphered under
// (see CEncryptedIniFile::SetKey).
struct SCipherKey
{
    std::string first;
    std::string second;
};

// The user's settings file "Vesk.dat" in the data folder: values read as
// stored or deciphered, and writes of one or more values in one replace.
//
// A file that cannot be read at all is moved aside when this is built; a
// value that cannot be deciphered while the configuration loads is reset by
// RepairDamage(). Either leaves a notice for the user. Safe to use from any
// thread; writers are serialised by CIniFile.
class VESK_EXPORT CSettingsFile
{
public:
    // The one notice TakeNotice() gives; the client shows it in the user's
    // language.
    static constexpr const char* DamagedNotice =
        "Some saved settings were damaged and have been reset; see the log.";

    // Moves an unreadable file (a folder in its place, say) aside, so that
    // settings can be saved, and logs it.
    explicit CSettingsFile(const CInstallationPaths& paths);

    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    const std::string& GetFileName() const { return m_file.GetFileName(); }

    // The text as stored ("" when the file, section or key is missing).
    std::string Read(const char* section, const char* key) const;
    // The value deciphered under key. One that cannot be deciphered is
    // logged (key and file) and reads as ""; until RepairDamage() has run it
    // is also remembered for it.
    std::string ReadEnciphered(const char* section, const char* key, const SCipherKey& cipherKey);
    // The text a value enciphered under key is stored as ("" for "").
    static std::string StoredForm(const std::string& value, const SCipherKey& cipherKey);

    // Stores every value in one replace of the file. A data folder that is
    // gone is made again first. False when nothing was stored (logged).
    bool Write(const std::vector<CIniFile::SValue>& values);

    // Once, when the configuration has loaded: when values could not be
    // deciphered, keeps a copy of the damaged file, resets those values in
    // it (every other value stays), logs it and leaves the notice.
    void RepairDamage();
    // The notice for the user about a damaged file found at load; "" when
    // it was sound. Taking it clears it.
    std::string TakeNotice();

private:
    void MoveAsideWhenUnreadable();

    const CInstallationPaths& m_paths;
    CIniFile m_file;
    // Guards the three members below.
    std::mutex m_mutex;
    // "section"/"key" of the values that could not be deciphered at load.
    std::vector<std::pair<std::string, std::string>> m_undecipherable;
    bool m_repaired = false;
    std::string m_notice;
};

} // namespace vesk::common
