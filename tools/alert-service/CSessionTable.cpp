#include "alert-service/CSessionTable.h"

#include "alert-service/CRandomText.h"

namespace vesk::service
{

CSessionTable::CSessionTable(CServiceDatabase& database, std::time_t lifetime)
    : m_database(database), m_lifetime(lifetime)
{
}

std::string CSessionTable::Open(const std::string& installId, std::time_t now)
{
    std::string disc = CRandomText::Make(kIdLength, CRandomText::kLowerHex);
    m_database.Transaction(
        [&](ISqlConnection& c)
        {
            c.Run("DELETE FROM sessions WHERE expires_at <= $1", {std::to_string(now)});
            c.Run("INSERT INTO sessions (disc, install_id, expires_at) VALUES ($1, $2, $3)",
                  {disc, installId, std::to_string(now + m_lifetime)});
        });
    return disc;
}

std::optional<std::string> CSessionTable::Resolve(const std::string& disc, std::time_t now) const
{
    const CSqlRows rows =
        m_database.Run("SELECT install_id FROM sessions WHERE disc = $1 AND expires_at > $2",
                       {disc, std::to_string(now)});
    if (rows.empty())
        return std::nullopt;
    return rows.front().front();
}

void CSessionTable::Forget(const std::string& installId)
{
    m_database.Run("DELETE FROM sessions WHERE install_id = $1", {installId});
}

void CSessionTable::Clear()
{
    m_database.Run("DELETE FROM sessions");
}

} // namespace vesk::service
