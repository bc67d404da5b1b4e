#pragma once

#include "alert-service/store/CServiceDatabase.h"

#include <ctime>
#include <optional>
#include <string>

namespace vesk::service
{

// Short-lived session identifiers ("disc") that let the customer's browser
// open the registration pages of one installation, kept in the service's
// database so that every service process knows them. Safe to use from
// several threads.
class CSessionTable
{
public:
    static constexpr std::time_t kDefaultLifetime = 30 * 60;
    static constexpr size_t kIdLength = 32;

    explicit CSessionTable(CServiceDatabase& database, std::time_t lifetime = kDefaultLifetime);

    std::string Open(const std::string& installId, std::time_t now);
    // The installation a session belongs to, while it has not expired.
    std::optional<std::string> Resolve(const std::string& disc, std::time_t now) const;
    void Forget(const std::string& installId);
    void Clear();

private:
    CServiceDatabase& m_database;
    std::time_t m_lifetime;
};

} // namespace vesk::service
