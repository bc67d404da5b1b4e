#pragma once

#include "alert-service/store/ISqlConnection.h"

#include <map>
#include <memory>
#include <string>

struct pg_conn;

namespace vesk::service
{

// A connection to PostgreSQL (libpq connection string or URI), with its
// statements prepared once and reused by name. When schema is not empty,
// the connection works in that schema only (created when missing).
class CPostgresConnection : public ISqlConnection
{
public:
    CPostgresConnection(const std::string& conninfo, const std::string& schema);
    ~CPostgresConnection() override;
    CPostgresConnection(const CPostgresConnection&) = delete;
    CPostgresConnection& operator=(const CPostgresConnection&) = delete;

    CSqlRows Run(std::string_view sql, const std::vector<std::string>& parameters) override;
    void RunScript(std::string_view sql) override;
    long long Changes() const override { return m_changes; }
    ESqlDialect Dialect() const override { return ESqlDialect::Postgresql; }
    bool IsBroken() const override;

    pg_conn* Handle() const { return m_connection.get(); }

    // Opens a connection and checks it works; throws std::runtime_error with
    // libpq's reason (the password, if any, is never part of it).
    static std::unique_ptr<pg_conn, void (*)(pg_conn*)> Connect(const std::string& conninfo);
    // An identifier quoted for use in a statement.
    static std::string QuoteIdentifier(pg_conn* connection, const std::string& name);

private:
    std::string Prepared(std::string_view sql);

    std::unique_ptr<pg_conn, void (*)(pg_conn*)> m_connection;
    std::map<std::string, std::string, std::less<>> m_statements; // sql -> name
    long long m_changes = 0;
};

} // namespace vesk::service
