#include "headlines/CUpdate.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace vesk::common
{

CUpdate::CUpdate() = default;

CUpdate::~CUpdate() = default;

std::string CUpdate::GetInstallCountAsText() const
{
    return std::to_string(m_installCount);
}

void CUpdate::SetInstallCount(const std::string& count)
{
    // Out-of-range numbers are held at the ends of int.
    const long value = std::strtol(count.c_str(), nullptr, 10);
    m_installCount = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void CUpdate::SetFileName()
{
    const std::size_t slash = m_updateURL.rfind('/');
    m_fileName = slash == std::string::npos ? std::string() : m_updateURL.substr(slash + 1);
}

bool CUpdate::IsDownloaded() const
{
    struct stat status
    {
    };
    return !m_filePath.empty() && ::stat(m_filePath.c_str(), &status) == 0;
}

} // namespace vesk::common
