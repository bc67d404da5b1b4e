#pragma once

#include "alert-service/CRegistration.h"
#include "alert-service/CSignUpForm.h"
#include "alert-service/store/CServiceDatabase.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace vesk::service
{

enum class ECredentials
{
    Valid,
    Unknown,  // no such installation (or no identifier sent)
    Mismatch, // the installation exists but the checksum is not its own
};

// The enrolled installations, kept in the service's database: an
// acknowledged sign-up is committed before the answer goes out. Safe to use
// from several threads.
class CRegistrationStore
{
public:
    static constexpr size_t kInstallIdLength = 16;
    static constexpr size_t kChecksumLength = 12;

    explicit CRegistrationStore(CServiceDatabase& database);

    // Issues a new installation identifier and checksum for the form.
    CRegistration Enroll(const CSignUpForm& form, std::time_t now);
    ECredentials Check(const std::string& installId, const std::string& checksum) const;
    std::optional<CRegistration> Find(const std::string& installId) const;
    // Keeps a registration made elsewhere (its identifier and checksum);
    // false when the identifier is taken.
    bool Insert(const CRegistration& registration);
    // Takes the customer's details from the form; false for an unknown id.
    bool Update(const std::string& installId, const CSignUpForm& form);
    // Deletes the registration and its sessions.
    bool Remove(const std::string& installId);
    void Clear();
    std::vector<CRegistration> All() const;
    size_t Count() const;

private:
    CServiceDatabase& m_database;
};

} // namespace vesk::service
