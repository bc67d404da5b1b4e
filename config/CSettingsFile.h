#pragma once

#include "VeskExport.h"
#include "config/CIniFile.h"

#include <mutex>
#include <string>
#include <string_view>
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
// The file is read once when this is built, and values are read from that
// state of it until Reread(): a load never mixes two writers' states. A
// file that cannot be read, that is larger than any settings file gets or
// that is not text is moved aside when this is built, and every setting
// starts from its default; a value that cannot be deciphered (or deciphers
// to something that is not a value) while the configuration loads is reset
// by RepairDamage(). Either leaves a notice for the user. Safe to use from
// any thread; writers of every process are serialised by CIniFile.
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

    // Tells a deciphered value from what a wrong key or damage gives.
    using ValueCheck = bool (*)(std::string_view value);

    // The text as stored ("" when the file, section or key is missing).
    std::string Read(const char* section, const char* key) const;
    // The value deciphered under key. One that cannot be deciphered, or that
    // deciphers to nothing or to a value isSound refuses, is logged (key and
    // file), reads as "" and sets damaged; until RepairDamage() has run it
    // is also remembered for it.
    std::string ReadEnciphered(const char* section, const char* key, const SCipherKey& cipherKey,
                               ValueCheck isSound, bool* damaged = nullptr);
    // Counts a value as damaged although it deciphered (one that is of no
    // use without a damaged other), for RepairDamage() to reset.
    void MarkDamaged(const char* section, const char* key);
    // Reads the file again for the reads that follow.
    void Reread();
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
    void MoveAsideWhenDamaged();
    void Remember(const char* section, const char* key, const std::string& stored);

    const CInstallationPaths& m_paths;
    CIniFile m_file;
    // Guards the members below.
    mutable std::mutex m_mutex;
    // The file as read last, and as read when this was built.
    std::string m_contents;
    std::string m_loadedContents;
    // The values that could not be deciphered at load, as stored.
    std::vector<CIniFile::SValue> m_undecipherable;
    bool m_repaired = false;
    std::string m_notice;
};

} // namespace vesk::common
