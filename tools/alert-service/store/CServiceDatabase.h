#pragma once

#include "alert-service/store/ISqlConnection.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vesk::service
{

class CChangeListener;

// Where the service keeps its state, and a few connections to it shared by
// the serving threads. The address is one of
//   ""                  SQLite in memory (the default; gone at exit)
//   sqlite:PATH         an SQLite file, created owner-only
//   postgresql://...    PostgreSQL, a libpq URI
//   postgresql:KEY=VALUE ...   PostgreSQL, a libpq connection string
// With a schema (PostgreSQL only) every table lives in that schema, so
// several services (or test processes) can share one database apart.
class CServiceDatabase
{
public:
    CServiceDatabase(std::string address, std::string schema);
    ~CServiceDatabase();
    CServiceDatabase(const CServiceDatabase&) = delete;
    CServiceDatabase& operator=(const CServiceDatabase&) = delete;

    // Connects and brings the schema up to date; returns the versions before
    // and after. Throws std::runtime_error.
    std::pair<int, int> Open();
    // Drops the schema and everything in it (private test schemas).
    void DropSchema();
    void Close();
    bool IsOpen() const;

    ESqlDialect Dialect() const { return m_dialect; }
    const std::string& Schema() const { return m_schema; }

    // One statement on a connection of the pool.
    CSqlRows Run(std::string_view sql, const std::vector<std::string>& parameters = {});
    // Statements that stand or fall together; the connection is the
    // transaction's own until the function returns.
    void Transaction(const std::function<void(ISqlConnection&)>& work);

    // Inside a transaction: tells every service process on this database,
    // once the transaction commits, that published headlines changed.
    void NotifyChange(ISqlConnection& connection) const;
    // Calls changed (on a thread of its own) whenever another process
    // notifies; PostgreSQL only, else nothing happens.
    void ListenForChanges(std::function<void()> changed);

    // A short form of the address for logs: no password, no file contents.
    std::string Describe() const;

private:
    class CLease;
    std::unique_ptr<ISqlConnection> Connect() const;
    std::unique_ptr<ISqlConnection> Borrow();
    void Return(std::unique_ptr<ISqlConnection> connection);
    std::string Channel() const;

    std::string m_address;
    std::string m_schema;
    ESqlDialect m_dialect = ESqlDialect::Sqlite;
    std::string m_target; // the path or the connection string
    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<ISqlConnection>> m_idle;
    size_t m_size = 0;
    std::unique_ptr<CChangeListener> m_listener;
};

} // namespace vesk::service
