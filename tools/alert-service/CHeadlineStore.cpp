#include "alert-service/CHeadlineStore.h"

namespace vesk::service
{
namespace
{
std::string Flag(bool value)
{
    return value ? "1" : "0";
}

std::string Number(long long value)
{
    return std::to_string(value);
}

CScheduledHeadline FromRow(const CSqlRow& row)
{
    CScheduledHeadline h;
    CHeadlineEntry& e = h.entry;
    e.id = row[0];
    e.type = row[1];
    e.priority = std::stoi(row[2]);
    e.activationText = row[3];
    e.activationUrl = row[4];
    e.activationFeatured = row[5] == "1";
    e.expirationText = row[6];
    e.expirationUrl = row[7];
    e.expirationFeatured = row[8] == "1";
    e.activationNew = std::stoll(row[9]);
    e.activationOld = std::stoll(row[10]);
    e.expiration = std::stoll(row[11]);
    e.deactivation = std::stoll(row[12]);
    h.anchor = static_cast<std::time_t>(std::stoll(row[13]));
    e.segment.homeAirport = row[14];
    e.segment.members = row[15];
    e.segment.language = row[16];
    return h;
}
} // namespace

CHeadlineStore::CHeadlineStore(CServiceDatabase& database) : m_database(database) {}

void CHeadlineStore::Publish(const std::vector<CHeadlineEntry>& entries, std::time_t now)
{
    m_database.Transaction(
        [&](ISqlConnection& c)
        {
            const CSqlRows last =
                c.Run("SELECT COALESCE(MAX(published_seq), 0) FROM headlines", {});
            long long seq = last.empty() ? 0 : std::stoll(last.front().front());
            for (const CHeadlineEntry& e : entries)
            {
                c.Run("DELETE FROM headlines WHERE id = $1", {e.id});
                c.Run("INSERT INTO headlines (id, type, priority, activation_text, activation_url, "
                      "activation_featured, expiration_text, expiration_url, expiration_featured, "
                      "activation_new, activation_old, expiration, deactivation, anchor, "
                      "segment_airport, segment_members, segment_language, published_seq) VALUES "
                      "($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, "
                      "$17, $18)",
                      {e.id, e.type, Number(e.priority), e.activationText, e.activationUrl,
                       Flag(e.activationFeatured), e.expirationText, e.expirationUrl,
                       Flag(e.expirationFeatured), Number(e.activationNew), Number(e.activationOld),
                       Number(e.expiration), Number(e.deactivation), Number(now),
                       e.segment.homeAirport, e.segment.members, e.segment.language,
                       Number(++seq)});
            }
            m_database.NotifyChange(c);
        });
}

bool CHeadlineStore::Withdraw(const std::string& id)
{
    bool removed = false;
    m_database.Transaction(
        [&](ISqlConnection& c)
        {
            c.Run("DELETE FROM headlines WHERE id = $1", {id});
            removed = c.Changes() > 0;
            m_database.NotifyChange(c);
        });
    return removed;
}

void CHeadlineStore::Clear()
{
    m_database.Transaction(
        [&](ISqlConnection& c)
        {
            c.Run("DELETE FROM headlines", {});
            m_database.NotifyChange(c);
        });
}

std::vector<CScheduledHeadline> CHeadlineStore::Load() const
{
    std::vector<CScheduledHeadline> all;
    for (const CSqlRow& row : m_database.Run(
             "SELECT id, type, priority, activation_text, activation_url, activation_featured, "
             "expiration_text, expiration_url, expiration_featured, activation_new, "
             "activation_old, expiration, deactivation, anchor, segment_airport, "
             "segment_members, segment_language FROM headlines ORDER BY published_seq"))
        all.push_back(FromRow(row));
    return all;
}

} // namespace vesk::service
