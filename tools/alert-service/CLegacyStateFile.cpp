#include "alert-service/CLegacyStateFile.h"

#include "alert-service/CFormData.h"
#include "alert-service/CRegistrationStore.h"

#include <fstream>
#include <stdexcept>

namespace vesk::service
{
namespace
{
constexpr std::string_view kHeader = "# VESK! reference alert service state";
constexpr std::string_view kPrefix = "registration ";

CRegistration Deserialize(std::string_view text, const std::string& where)
{
    const CFormData data = CFormData::Parse(text, true);
    CRegistration r;
    r.installId = data.Get("installId");
    r.checksum = data.Get("checksum");
    r.firstName = data.Get("firstName");
    r.lastName = data.Get("lastName");
    r.email = data.Get("email");
    r.homeAirport = data.Get("homeAirport");
    r.flyerNumber = data.Get("flyerNumber");
    r.os = data.Get("os");
    r.version = data.Get("version");
    try
    {
        r.enrolledAt = static_cast<std::time_t>(std::stoll(data.Get("enrolledAt")));
    }
    catch (const std::exception&)
    {
        throw std::runtime_error(where + ": enrolledAt is not a number");
    }
    if (r.installId.size() != CRegistrationStore::kInstallIdLength || r.checksum.empty())
        throw std::runtime_error(where + ": not a registration");
    return r;
}
} // namespace

bool CLegacyStateFile::IsLegacy(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string first;
    return in && std::getline(in, first) && first.rfind(kHeader, 0) == 0;
}

std::vector<CRegistration> CLegacyStateFile::Read(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::vector<CRegistration> loaded;
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number)
    {
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = path + ":" + std::to_string(number);
        if (line.rfind(kPrefix, 0) != 0)
            throw std::runtime_error(where + ": not a registration");
        loaded.push_back(Deserialize(std::string_view(line).substr(kPrefix.size()), where));
    }
    return loaded;
}

} // namespace vesk::service
