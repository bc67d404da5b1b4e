#pragma once

#include "alert-service/store/ISqlConnection.h"

#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vesk::service
{

// A connection to an SQLite file (or ":memory:"), with its prepared
// statements kept for reuse. The file is created owner-only when missing.
class CSqliteConnection : public ISqlConnection
{
public:
    explicit CSqliteConnection(const std::string& path);
    ~CSqliteConnection() override;
    CSqliteConnection(const CSqliteConnection&) = delete;
    CSqliteConnection& operator=(const CSqliteConnection&) = delete;

    CSqlRows Run(std::string_view sql, const std::vector<std::string>& parameters) override;
    void RunScript(std::string_view sql) override;
    long long Changes() const override { return m_changes; }
    ESqlDialect Dialect() const override { return ESqlDialect::Sqlite; }
    bool IsBroken() const override { return false; }

private:
    struct SDatabaseClose
    {
        void operator()(sqlite3* db) const;
    };
    struct SStatementFinalize
    {
        void operator()(sqlite3_stmt* statement) const;
    };
    using CStatement = std::unique_ptr<sqlite3_stmt, SStatementFinalize>;

    sqlite3_stmt* Prepared(std::string_view sql);
    [[noreturn]] void Fail(std::string_view what) const;

    std::unique_ptr<sqlite3, SDatabaseClose> m_db;
    std::map<std::string, CStatement, std::less<>> m_statements;
    long long m_changes = 0;
};

} // namespace vesk::service
