#include "alert-service/CRegistrationStore.h"

#include "alert-service/CFormData.h"
#include "alert-service/CRandomText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vesk::service
{
namespace
{
constexpr std::string_view kHeader =
    "# VESK! reference alert service state, one installation a line";
constexpr std::string_view kPrefix = "registration ";
constexpr std::string_view kNoInstallation = "0000000000000000";

std::string Serialize(const CRegistration& r)
{
    CFormData data;
    data.Add("installId", r.installId);
    data.Add("checksum", r.checksum);
    data.Add("firstName", r.firstName);
    data.Add("lastName", r.lastName);
    data.Add("email", r.email);
    data.Add("homeAirport", r.homeAirport);
    data.Add("flyerNumber", r.flyerNumber);
    data.Add("os", r.os);
    data.Add("version", r.version);
    data.Add("enrolledAt", std::to_string(static_cast<long long>(r.enrolledAt)));
    return std::string(kPrefix) + data.ToEncodedString();
}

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

void CopyDetails(const CSignUpForm& form, CRegistration& r)
{
    r.firstName = form.firstName;
    r.lastName = form.lastName;
    r.email = form.email;
    r.homeAirport = form.homeAirport;
    r.flyerNumber = form.flyerNumber;
}
} // namespace

CRegistrationStore::CRegistrationStore(std::string statePath) : m_statePath(std::move(statePath)) {}

void CRegistrationStore::Load()
{
    if (m_statePath.empty() || !std::filesystem::exists(m_statePath))
        return;
    std::ifstream in(m_statePath);
    if (!in)
        throw std::runtime_error(m_statePath + ": cannot be read");
    std::vector<CRegistration> loaded;
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number)
    {
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = m_statePath + ":" + std::to_string(number);
        if (line.rfind(kPrefix, 0) != 0)
            throw std::runtime_error(where + ": not a registration");
        loaded.push_back(Deserialize(std::string_view(line).substr(kPrefix.size()), where));
    }
    std::lock_guard lock(m_mutex);
    m_registrations = std::move(loaded);
}

CRegistration CRegistrationStore::Enroll(const CSignUpForm& form, std::time_t now)
{
    std::lock_guard lock(m_mutex);
    CRegistration r;
    r.installId = NewInstallIdLocked();
    r.checksum = CRandomText::Make(kChecksumLength, CRandomText::kLowerHex);
    CopyDetails(form, r);
    r.os = form.os;
    r.version = form.version;
    r.enrolledAt = now;
    m_registrations.push_back(r);
    SaveLocked();
    return r;
}

ECredentials CRegistrationStore::Check(const std::string& installId,
                                       const std::string& checksum) const
{
    const std::optional<CRegistration> r = Find(installId);
    if (!r)
        return ECredentials::Unknown;
    return r->checksum == checksum ? ECredentials::Valid : ECredentials::Mismatch;
}

std::optional<CRegistration> CRegistrationStore::Find(const std::string& installId) const
{
    std::lock_guard lock(m_mutex);
    for (const CRegistration& r : m_registrations)
    {
        if (r.installId == installId)
            return r;
    }
    return std::nullopt;
}

bool CRegistrationStore::Update(const std::string& installId, const CSignUpForm& form)
{
    std::lock_guard lock(m_mutex);
    for (CRegistration& r : m_registrations)
    {
        if (r.installId == installId)
        {
            CopyDetails(form, r);
            SaveLocked();
            return true;
        }
    }
    return false;
}

bool CRegistrationStore::Remove(const std::string& installId)
{
    std::lock_guard lock(m_mutex);
    const size_t removed = std::erase_if(m_registrations, [&](const CRegistration& r)
                                         { return r.installId == installId; });
    if (removed > 0)
        SaveLocked();
    return removed > 0;
}

void CRegistrationStore::Clear()
{
    std::lock_guard lock(m_mutex);
    m_registrations.clear();
    SaveLocked();
}

std::vector<CRegistration> CRegistrationStore::All() const
{
    std::lock_guard lock(m_mutex);
    return m_registrations;
}

std::string CRegistrationStore::NewInstallIdLocked() const
{
    for (;;)
    {
        std::string id = CRandomText::Make(kInstallIdLength, CRandomText::kUpperAlphanumeric);
        const bool taken = std::any_of(m_registrations.begin(), m_registrations.end(),
                                       [&](const CRegistration& r) { return r.installId == id; });
        if (!taken && id != kNoInstallation)
            return id;
    }
}

void CRegistrationStore::SaveLocked() const
{
    if (m_statePath.empty())
        return;
    namespace fs = std::filesystem;
    const std::string temporary = m_statePath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kHeader << "\n";
        for (const CRegistration& r : m_registrations)
            out << Serialize(r) << "\n";
        if (!out.flush())
            throw std::runtime_error(temporary + ": cannot be written");
    }
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    fs::rename(temporary, m_statePath);
}

} // namespace vesk::service
