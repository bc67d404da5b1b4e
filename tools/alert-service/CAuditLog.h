#pragma once

#include "alert-service/store/CServiceDatabase.h"

#include <ctime>
#include <string>

namespace vesk::service
{

// Every administration action, kept in the service's database: when, who,
// what and on what.
class CAuditLog
{
public:
    explicit CAuditLog(CServiceDatabase& database);

    void Record(std::time_t at, const std::string& actor, const std::string& action,
                const std::string& detail);
    // The newest entries first, one a line: time, actor, action, detail
    // separated by tabs (tabs and line breaks in a detail become blanks).
    std::string Render(size_t limit) const;

private:
    CServiceDatabase& m_database;
};

} // namespace vesk::service
