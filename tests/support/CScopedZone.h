#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vesk::test
{

// Runs the test in one time zone (a TZ value) and restores the previous one.
// Set() switches the zone the way a user's move does: only TZ changes, the
// library is not told.
class CScopedZone
{
public:
    explicit CScopedZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        Set(zone);
        ::tzset();
    }
    ~CScopedZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    CScopedZone(const CScopedZone&) = delete;
    CScopedZone& operator=(const CScopedZone&) = delete;

    static void Set(const char* zone) { ::setenv("TZ", zone, 1); }

private:
    std::optional<std::string> m_old;
};

} // namespace vesk::test
