#include "alert-service/CAuditLog.h"

#include "alert-service/CClientTime.h"

namespace vesk::service
{
namespace
{
constexpr size_t kDetailLimit = 500;

std::string OneLine(std::string text)
{
    if (text.size() > kDetailLimit)
        text.resize(kDetailLimit);
    for (char& c : text)
    {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}
} // namespace

CAuditLog::CAuditLog(CServiceDatabase& database) : m_database(database) {}

void CAuditLog::Record(std::time_t at, const std::string& actor, const std::string& action,
                       const std::string& detail)
{
    m_database.Run("INSERT INTO audit_log (at, actor, action, detail) VALUES ($1, $2, $3, $4)",
                   {std::to_string(at), OneLine(actor), OneLine(action), OneLine(detail)});
}

std::string CAuditLog::Render(size_t limit) const
{
    std::string text;
    for (const CSqlRow& row :
         m_database.Run("SELECT at, actor, action, detail FROM audit_log ORDER BY id DESC LIMIT $1",
                        {std::to_string(limit)}))
        text += CClientTime::Format(static_cast<std::time_t>(std::stoll(row[0]))) + "\t" + row[1] +
                "\t" + row[2] + "\t" + row[3] + "\n";
    return text;
}

} // namespace vesk::service
