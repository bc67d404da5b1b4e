#include "alert-service/store/CSchemaMigrations.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace vesk::service
{
namespace
{
// "{serial}" is a growing integer key in either dialect.
constexpr std::array kSteps = {
    // 1: registrations, sessions, published headlines and the audit log.
    R"(CREATE TABLE registrations (
         install_id TEXT PRIMARY KEY,
         checksum TEXT NOT NULL,
         first_name TEXT NOT NULL,
         last_name TEXT NOT NULL,
         email TEXT NOT NULL,
         home_airport TEXT NOT NULL,
         flyer_number TEXT NOT NULL,
         os TEXT NOT NULL,
         version TEXT NOT NULL,
         language TEXT NOT NULL DEFAULT '',
         enrolled_at BIGINT NOT NULL);
       CREATE TABLE sessions (
         disc TEXT PRIMARY KEY,
         install_id TEXT NOT NULL,
         expires_at BIGINT NOT NULL);
       CREATE INDEX sessions_by_installation ON sessions (install_id);
       CREATE TABLE headlines (
         id TEXT PRIMARY KEY,
         type TEXT NOT NULL,
         priority INTEGER NOT NULL,
         activation_text TEXT NOT NULL,
         activation_url TEXT NOT NULL,
         activation_featured INTEGER NOT NULL,
         expiration_text TEXT NOT NULL,
         expiration_url TEXT NOT NULL,
         expiration_featured INTEGER NOT NULL,
         activation_new BIGINT NOT NULL,
         activation_old BIGINT NOT NULL,
         expiration BIGINT NOT NULL,
         deactivation BIGINT NOT NULL,
         anchor BIGINT NOT NULL,
         segment_airport TEXT NOT NULL DEFAULT '',
         segment_members TEXT NOT NULL DEFAULT '',
         segment_language TEXT NOT NULL DEFAULT '',
         published_seq BIGINT NOT NULL);
       CREATE TABLE audit_log (
         id {serial},
         at BIGINT NOT NULL,
         actor TEXT NOT NULL,
         action TEXT NOT NULL,
         detail TEXT NOT NULL);)",
    // 2: expired sessions are swept at every new session, and the audit log
    // is read newest first.
    R"(CREATE INDEX sessions_by_expiry ON sessions (expires_at);
       CREATE INDEX audit_log_by_time ON audit_log (at);)",
};

std::string ForDialect(std::string sql, ESqlDialect dialect)
{
    const std::string serial = dialect == ESqlDialect::Sqlite
                                   ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                   : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    for (size_t at = sql.find("{serial}"); at != std::string::npos; at = sql.find("{serial}"))
        sql.replace(at, 8, serial);
    return sql;
}
} // namespace

int CSchemaMigrations::Latest()
{
    return static_cast<int>(kSteps.size());
}

int CSchemaMigrations::Current(ISqlConnection& connection)
{
    connection.RunScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const CSqlRows rows =
        connection.Run("SELECT COALESCE(MAX(version), 0) FROM schema_version", {});
    return rows.empty() ? 0 : std::stoi(rows.front().front());
}

std::pair<int, int> CSchemaMigrations::Apply(ISqlConnection& connection)
{
    return ApplyUpTo(connection, Latest());
}

std::pair<int, int> CSchemaMigrations::ApplyUpTo(ISqlConnection& connection, int version)
{
    const bool sqlite = connection.Dialect() == ESqlDialect::Sqlite;
    connection.RunScript(sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
    try
    {
        if (!sqlite)
            connection.Run("SELECT pg_advisory_xact_lock(hashtext(current_schema()))", {});
        const int before = Current(connection);
        if (before > Latest())
            throw std::runtime_error("database: schema version " + std::to_string(before) +
                                     " is newer than this program (" + std::to_string(Latest()) +
                                     ")");
        for (int step = before; step < version; ++step)
        {
            connection.RunScript(
                ForDialect(kSteps[static_cast<size_t>(step)], connection.Dialect()));
            connection.Run("INSERT INTO schema_version (version) VALUES ($1)",
                           {std::to_string(step + 1)});
        }
        connection.RunScript("COMMIT");
        return {before, std::max(before, version)};
    }
    catch (...)
    {
        connection.RunScript("ROLLBACK");
        throw;
    }
}

} // namespace vesk::service
