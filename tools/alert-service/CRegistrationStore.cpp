#include "alert-service/CRegistrationStore.h"

#include "alert-service/CRandomText.h"

#include <stdexcept>

namespace vesk::service
{
namespace
{
constexpr std::string_view kNoInstallation = "0000000000000000";
constexpr const char* kColumns =
    "install_id, checksum, first_name, last_name, email, home_airport, "
    "flyer_number, os, version, language, enrolled_at";

CRegistration FromRow(const CSqlRow& row)
{
    CRegistration r;
    r.installId = row[0];
    r.checksum = row[1];
    r.firstName = row[2];
    r.lastName = row[3];
    r.email = row[4];
    r.homeAirport = row[5];
    r.flyerNumber = row[6];
    r.os = row[7];
    r.version = row[8];
    r.language = row[9];
    r.enrolledAt = static_cast<std::time_t>(std::stoll(row[10]));
    return r;
}

std::string NewInstallId()
{
    for (;;)
    {
        std::string id = CRandomText::Make(CRegistrationStore::kInstallIdLength,
                                           CRandomText::kUpperAlphanumeric);
        if (id != kNoInstallation)
            return id;
    }
}
} // namespace

CRegistrationStore::CRegistrationStore(CServiceDatabase& database) : m_database(database) {}

CRegistration CRegistrationStore::Enroll(const CSignUpForm& form, std::time_t now)
{
    CRegistration r;
    r.checksum = CRandomText::Make(kChecksumLength, CRandomText::kLowerHex);
    r.firstName = form.firstName;
    r.lastName = form.lastName;
    r.email = form.email;
    r.homeAirport = form.homeAirport;
    r.flyerNumber = form.flyerNumber;
    r.os = form.os;
    r.version = form.version;
    r.enrolledAt = now;
    // 36^16 identifiers make a clash all but impossible; should one happen,
    // the insert changes nothing and another identifier is drawn.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        r.installId = NewInstallId();
        if (Insert(r))
            return r;
    }
    throw std::runtime_error("no free installation identifier found");
}

bool CRegistrationStore::Insert(const CRegistration& r)
{
    bool inserted = false;
    m_database.Transaction(
        [&](ISqlConnection& c)
        {
            c.Run("INSERT INTO registrations (install_id, checksum, first_name, last_name, "
                  "email, home_airport, flyer_number, os, version, language, enrolled_at) "
                  "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
                  "ON CONFLICT (install_id) DO NOTHING",
                  {r.installId, r.checksum, r.firstName, r.lastName, r.email, r.homeAirport,
                   r.flyerNumber, r.os, r.version, r.language,
                   std::to_string(static_cast<long long>(r.enrolledAt))});
            inserted = c.Changes() == 1;
        });
    return inserted;
}

ECredentials CRegistrationStore::Check(const std::string& installId,
                                       const std::string& checksum) const
{
    if (installId.size() != kInstallIdLength || installId == kNoInstallation)
        return ECredentials::Unknown;
    const CSqlRows rows =
        m_database.Run("SELECT checksum FROM registrations WHERE install_id = $1", {installId});
    if (rows.empty())
        return ECredentials::Unknown;
    return rows.front().front() == checksum ? ECredentials::Valid : ECredentials::Mismatch;
}

std::optional<CRegistration> CRegistrationStore::Find(const std::string& installId) const
{
    const CSqlRows rows = m_database.Run(std::string("SELECT ") + kColumns +
                                             " FROM registrations WHERE install_id = $1",
                                         {installId});
    if (rows.empty())
        return std::nullopt;
    return FromRow(rows.front());
}

bool CRegistrationStore::Update(const std::string& installId, const CSignUpForm& form)
{
    bool updated = false;
    m_database.Transaction(
        [&](ISqlConnection& c)
        {
            c.Run("UPDATE registrations SET first_name = $2, last_name = $3, email = $4, "
                  "home_airport = $5, flyer_number = $6 WHERE install_id = $1",
                  {installId, form.firstName, form.lastName, form.email, form.homeAirport,
                   form.flyerNumber});
            updated = c.Changes() > 0;
        });
    return updated;
}

bool CRegistrationStore::Remove(const std::string& installId)
{
    bool removed = false;
    m_database.Transaction(
        [&](ISqlConnection& c)
        {
            c.Run("DELETE FROM sessions WHERE install_id = $1", {installId});
            c.Run("DELETE FROM registrations WHERE install_id = $1", {installId});
            removed = c.Changes() > 0;
        });
    return removed;
}

void CRegistrationStore::Clear()
{
    m_database.Transaction(
        [](ISqlConnection& c)
        {
            c.Run("DELETE FROM sessions", {});
            c.Run("DELETE FROM registrations", {});
        });
}

std::vector<CRegistration> CRegistrationStore::All() const
{
    std::vector<CRegistration> all;
    for (const CSqlRow& row :
         m_database.Run(std::string("SELECT ") + kColumns +
                        " FROM registrations ORDER BY enrolled_at, install_id"))
        all.push_back(FromRow(row));
    return all;
}

size_t CRegistrationStore::Count() const
{
    const CSqlRows rows = m_database.Run("SELECT COUNT(*) FROM registrations");
    return rows.empty() ? 0 : std::stoul(rows.front().front());
}

} // namespace vesk::service
