#pragma once

#include "alert-service/CRegistration.h"
#include "alert-service/CSignUpForm.h"

#include <ctime>
#include <mutex>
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

// The enrolled installations, kept in memory and, when a state file is
// named, written through to it after every change (replaced atomically).
// Safe to use from several threads.
class CRegistrationStore
{
public:
    static constexpr size_t kInstallIdLength = 16;
    static constexpr size_t kChecksumLength = 12;

    // statePath "" keeps everything in memory only.
    explicit CRegistrationStore(std::string statePath);

    // Reads the state file when it exists; throws std::runtime_error when it
    // cannot be read or holds something else.
    void Load();

    // Issues a new installation identifier and checksum for the form.
    CRegistration Enroll(const CSignUpForm& form, std::time_t now);
    ECredentials Check(const std::string& installId, const std::string& checksum) const;
    std::optional<CRegistration> Find(const std::string& installId) const;
    // Takes the customer's details from the form; false for an unknown id.
    bool Update(const std::string& installId, const CSignUpForm& form);
    bool Remove(const std::string& installId);
    void Clear();
    std::vector<CRegistration> All() const;

private:
    std::string NewInstallIdLocked() const;
    void SaveLocked() const;

    std::string m_statePath;
    mutable std::mutex m_mutex;
    std::vector<CRegistration> m_registrations;
};

} // namespace vesk::service
