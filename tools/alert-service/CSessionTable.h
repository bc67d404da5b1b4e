#pragma once

#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vesk::service
{

// Short-lived session identifiers ("disc") that let the customer's browser
// open the registration pages of one installation. Safe to use from several
// threads.
class CSessionTable
{
public:
    static constexpr std::time_t kDefaultLifetime = 30 * 60;
    static constexpr size_t kIdLength = 32;

    explicit CSessionTable(std::time_t lifetime = kDefaultLifetime);

    std::string Open(const std::string& installId, std::time_t now);
    // The installation a session belongs to, while it has not expired.
    std::optional<std::string> Resolve(const std::string& disc, std::time_t now) const;
    void Forget(const std::string& installId);
    void Clear();

private:
    struct Session
    {
        std::string installId;
        std::time_t expires = 0;
    };

    std::time_t m_lifetime;
    mutable std::mutex m_mutex;
    std::map<std::string, Session> m_sessions;
};

} // namespace vesk::service
