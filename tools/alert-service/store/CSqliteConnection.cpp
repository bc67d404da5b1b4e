#include "alert-service/store/CSqliteConnection.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace vesk::service
{
namespace
{
// Creates the file owner-only before SQLite opens it, so registrations are
// never readable by others, not even for a moment.
void CreateOwnerOnly(const std::string& path)
{
    if (path.empty() || path == ":memory:")
        return;
    const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// Clears the bindings and the cursor of a statement when a run ends, however
// it ends.
struct SStatementReset
{
    sqlite3_stmt* statement;
    ~SStatementReset()
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};
} // namespace

void CSqliteConnection::SDatabaseClose::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

void CSqliteConnection::SStatementFinalize::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

CSqliteConnection::CSqliteConnection(const std::string& path)
{
    CreateOwnerOnly(path);
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    m_db.reset(db);
    if (opened != SQLITE_OK)
        Fail(path);
    // Other processes (the migrate command, a second service) wait for a
    // lock instead of failing at once; WAL lets readers go on during writes.
    sqlite3_busy_timeout(m_db.get(), 5000);
    RunScript("PRAGMA foreign_keys = ON;");
    if (path != ":memory:")
        RunScript("PRAGMA journal_mode = WAL;");
}

CSqliteConnection::~CSqliteConnection()
{
    m_statements.clear();
}

CSqlRows CSqliteConnection::Run(std::string_view sql, const std::vector<std::string>& parameters)
{
    sqlite3_stmt* statement = Prepared(sql);
    const SStatementReset reset{statement};
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const std::string name = "$" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(statement, name.c_str());
        if (index == 0)
            throw std::runtime_error("database: parameter " + name + " is not in the statement");
        if (sqlite3_bind_text(statement, index, parameters[i].data(),
                              static_cast<int>(parameters[i].size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            Fail("bind");
    }
    CSqlRows rows;
    for (;;)
    {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            Fail("step");
        CSqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c)
        {
            const auto* text = sqlite3_column_text(statement, c);
            const int bytes = sqlite3_column_bytes(statement, c);
            row.emplace_back(
                text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                     : std::string());
        }
        rows.push_back(std::move(row));
    }
    m_changes = sqlite3_changes(m_db.get());
    return rows;
}

void CSqliteConnection::RunScript(std::string_view sql)
{
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(m_db.get(), text.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
    {
        const std::string reason = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("database: " + reason);
    }
}

sqlite3_stmt* CSqliteConnection::Prepared(std::string_view sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second.get();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db.get(), sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        Fail("prepare");
    CStatement owned(statement);
    return m_statements.emplace(std::string(sql), std::move(owned)).first->second.get();
}

void CSqliteConnection::Fail(std::string_view what) const
{
    const char* message = m_db ? sqlite3_errmsg(m_db.get()) : "out of memory";
    throw std::runtime_error("database (" + std::string(what) + "): " + message);
}

} // namespace vesk::service
