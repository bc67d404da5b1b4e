#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// One INI file. Section and key names compare without regard to letter case;
// a missing file, section or key reads as ""; values read back trimmed of
// surrounding blanks and cut at 255 characters. A write replaces one key in
// place, keeps every other line, and creates file and section when missing;
// it goes through a temporary file renamed over the old one, so a crash
// never leaves a half-written file. Write failures are not reported.
class VESK_EXPORT CIniFile
{
public:
    CIniFile() = default;
    explicit CIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}
    virtual ~CIniFile() = default;

    void SetFileName(const std::string& fileName) { m_fileName = fileName; }
    const std::string& GetFileName() const { return m_fileName; }

    std::string GetValue(const std::string& section, const std::string& key) const;
    void SetValue(const std::string& section, const std::string& key, const std::string& text);

private:
    std::string m_fileName;
};

} // namespace vesk::common
