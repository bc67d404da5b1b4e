#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vesk::common
{

// One INI file. Section and key names compare without regard to letter case;
// a missing file, section or key reads as ""; values read back trimmed of
// surrounding blanks and cut at 255 characters. A write replaces one key in
// place, keeps every other line, and creates file and section when missing;
// it goes through a temporary file renamed over the old one, so a crash
// never leaves a half-written file. A write that fails is logged (file, step
// and the system's reason) and reported to the caller.
//
// Writers of every process take the file's lock (CFileLock) around their
// read, change and replace, so none loses another's change. Only regular
// files of at most MaxFileBytes are read; nothing else is ever waited on.
class VESK_EXPORT CIniFile
{
public:
    CIniFile() = default;
    explicit CIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}
    virtual ~CIniFile() = default;

    void SetFileName(const std::string& fileName) { m_fileName = fileName; }
    const std::string& GetFileName() const { return m_fileName; }

    struct SValue
    {
        std::string section;
        std::string key;
        std::string text;
    };

    // No settings file a program writes comes near this size.
    static constexpr std::size_t MaxFileBytes = 1u << 20;

    // What stands at the file's name.
    enum class State
    {
        Sound,      // a text file (or none at all: it reads as empty)
        Unreadable, // not a regular file, or it cannot be opened or read
        TooLarge,   // larger than MaxFileBytes
        NotText,    // control bytes (NUL and the like) outside the values: no text
    };
    struct SSnapshot
    {
        State state = State::Sound;
        // The whole file (Sound, NotText), its first MaxFileBytes (TooLarge),
        // or "" (Unreadable).
        std::string contents;
        std::string problem; // why it is not Sound
    };
    // The file as it is now, read once, so that many values read from it all
    // come from one state of the file.
    SSnapshot ReadSnapshot() const;
    // One value of a snapshot's contents, read as GetValue reads it.
    static std::string ValueIn(const std::string& contents, const std::string& section,
                               const std::string& key);

    std::string GetValue(const std::string& section, const std::string& key) const;
    // False when the value was not stored (logged).
    bool SetValue(const std::string& section, const std::string& key, const std::string& text);
    // Stores every value in one replace of the file: afterwards the file holds
    // all of them or, when it fails (false, logged), none.
    bool SetValues(const std::vector<SValue>& values);
    // Empties each named value that still holds the text given for it (the
    // text as stored); a value another writer has changed since stays as it
    // is. False when the file could not be written (logged).
    bool ResetUnchanged(const std::vector<SValue>& expected);

private:
    bool Change(const std::vector<SValue>& values, bool onlyWhereUnchanged);

    std::string m_fileName;
};

} // namespace vesk::common
