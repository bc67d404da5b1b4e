#pragma once

#include "VeskExport.h"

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

    std::string GetValue(const std::string& section, const std::string& key) const;
    // False when the value was not stored (logged).
    bool SetValue(const std::string& section, const std::string& key, const std::string& text);
    // Stores every value in one replace of the file: afterwards the file holds
    // all of them or, when it fails (false, logged), none.
    bool SetValues(const std::vector<SValue>& values);

    // False when the file exists but cannot be read (a folder in its place,
    // no permission); a missing file is readable as empty.
    bool IsReadable() const;
    // The whole file as it is on disk ("" when missing or unreadable).
    std::string GetContents() const;

private:
    std::string m_fileName;
};

} // namespace vesk::common
