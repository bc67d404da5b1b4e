#pragma once

#include "VeskExport.h"

#include <string>
#include <utility>

namespace vesk::common
{

// One program update offered by the service: its version, where to download
// it, where the downloaded file lies and how often installing it was tried.
class VESK_EXPORT CUpdate
{
public:
    CUpdate();
    CUpdate(const CUpdate&) = default;
    CUpdate(CUpdate&&) noexcept = default;
    CUpdate& operator=(const CUpdate&) = default;
    CUpdate& operator=(CUpdate&&) noexcept = default;
    virtual ~CUpdate();

    void swap(CUpdate& other) noexcept { std::swap(*this, other); }

    std::string GetVersion() const { return m_version; }
    std::string GetUpdateURL() const { return m_updateURL; }
    std::string GetFileName() const { return m_fileName; }
    std::string GetFilePath() const { return m_filePath; }
    int GetInstallCount() const { return m_installCount; }
    std::string GetInstallCountAsText() const;

    void SetVersion(const std::string& version) { m_version = version; }
    void SetUpdateURL(const std::string& url) { m_updateURL = url; }
    void SetFilePath(const std::string& path) { m_filePath = path; }
    void SetInstallCount(int count) { m_installCount = count; }
    // The text read as a decimal number (leading blanks and a sign allowed,
    // stops at the first non-digit; 0 without digits).
    void SetInstallCount(const std::string& count);
    void ResetInstallCount() { m_installCount = 0; }
    void IncrementInstallCount() { ++m_installCount; }
    void DecrementInstallCount() { --m_installCount; }

    // The file name is the part of the update URL after its last "/" (query
    // included); empty when the URL has no "/" or ends with one.
    void SetFileName();

    // True when something exists at the file path.
    bool IsDownloaded() const;

private:
    std::string m_version;
    std::string m_updateURL;
    std::string m_fileName;
    std::string m_filePath;
    int m_installCount = 0;
};

} // namespace vesk::common
