#include "alert-service/store/CServiceDatabase.h"

#include "alert-service/store/CChangeListener.h"
#include "alert-service/store/CPostgresConnection.h"
#include "alert-service/store/CSchemaMigrations.h"
#include "alert-service/store/CSqliteConnection.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace vesk::service
{
namespace
{
// Connections PostgreSQL gives each process: the serving threads wait for
// one instead of opening more, so the database sees a fixed load per process.
constexpr size_t kPostgresConnections = 4;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

// A connection borrowed from the pool for one call, returned however the
// call ends. A connection that failed mid-transaction is dropped instead.
class CServiceDatabase::CLease
{
public:
    explicit CLease(CServiceDatabase& owner) : m_owner(owner), m_connection(owner.Borrow()) {}
    ~CLease() { m_owner.Return(std::move(m_connection)); }
    CLease(const CLease&) = delete;
    CLease& operator=(const CLease&) = delete;

    ISqlConnection& operator*() { return *m_connection; }
    void Discard() { m_connection.reset(); }
    bool Held() const { return m_connection != nullptr; }

private:
    CServiceDatabase& m_owner;
    std::unique_ptr<ISqlConnection> m_connection;
};

CServiceDatabase::CServiceDatabase(std::string address, std::string schema)
    : m_address(std::move(address)), m_schema(std::move(schema))
{
    if (m_address.empty() || m_address == "sqlite::memory:")
        m_target = ":memory:";
    else if (StartsWith(m_address, "sqlite:"))
        m_target = m_address.substr(7);
    else if (StartsWith(m_address, "postgresql://") || StartsWith(m_address, "postgres://"))
    {
        m_dialect = ESqlDialect::Postgresql;
        m_target = m_address;
    }
    else if (StartsWith(m_address, "postgresql:"))
    {
        m_dialect = ESqlDialect::Postgresql;
        m_target = m_address.substr(11);
    }
    else
        throw std::invalid_argument("database address \"" + Describe() +
                                    "\" is neither sqlite:PATH nor postgresql:...");
    if (m_dialect == ESqlDialect::Sqlite && m_target.empty())
        throw std::invalid_argument("sqlite: needs a file name");
    if (m_dialect == ESqlDialect::Sqlite)
        m_schema.clear();
}

CServiceDatabase::~CServiceDatabase()
{
    Close();
}

std::pair<int, int> CServiceDatabase::Open()
{
    Close();
    std::unique_ptr<ISqlConnection> first = Connect();
    const std::pair<int, int> versions = CSchemaMigrations::Apply(*first);
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(first));
    m_size = 1;
    return versions;
}

void CServiceDatabase::DropSchema()
{
    if (m_dialect != ESqlDialect::Postgresql || m_schema.empty())
        return;
    auto connection = CPostgresConnection::Connect(m_target);
    const std::string drop = "SET client_min_messages = warning; DROP SCHEMA IF EXISTS " +
                             CPostgresConnection::QuoteIdentifier(connection.get(), m_schema) +
                             " CASCADE";
    PQclear(PQexec(connection.get(), drop.c_str()));
}

void CServiceDatabase::Close()
{
    m_listener.reset();
    std::unique_lock lock(m_mutex);
    // Waits for connections still lent out, so none outlives the pool.
    m_returned.wait(lock, [&] { return m_idle.size() >= m_size; });
    m_idle.clear();
    m_size = 0;
}

bool CServiceDatabase::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_size > 0;
}

CSqlRows CServiceDatabase::Run(std::string_view sql, const std::vector<std::string>& parameters)
{
    CLease lease(*this);
    try
    {
        return (*lease).Run(sql, parameters);
    }
    catch (...)
    {
        if ((*lease).IsBroken())
            lease.Discard();
        throw;
    }
}

void CServiceDatabase::Transaction(const std::function<void(ISqlConnection&)>& work)
{
    CLease lease(*this);
    ISqlConnection& connection = *lease;
    connection.RunScript(m_dialect == ESqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
    try
    {
        work(connection);
        connection.RunScript("COMMIT");
    }
    catch (...)
    {
        try
        {
            connection.RunScript("ROLLBACK");
        }
        catch (const std::exception&)
        {
            lease.Discard();
        }
        if (lease.Held() && (*lease).IsBroken())
            lease.Discard();
        throw;
    }
}

void CServiceDatabase::NotifyChange(ISqlConnection& connection) const
{
    if (m_dialect == ESqlDialect::Postgresql)
        connection.Run("SELECT pg_notify($1, '')", {Channel()});
}

void CServiceDatabase::ListenForChanges(std::function<void()> changed)
{
    m_listener.reset();
    if (m_dialect != ESqlDialect::Postgresql)
        return;
    std::string conninfo = m_target;
    m_listener =
        std::make_unique<CChangeListener>(std::move(conninfo), Channel(), std::move(changed));
}

std::string CServiceDatabase::Describe() const
{
    if (m_dialect == ESqlDialect::Sqlite)
        return m_target == ":memory:" ? "SQLite in memory" : "SQLite " + m_target;
    // The connection string may hold a password: name only where it points.
    return "PostgreSQL" + (m_schema.empty() ? std::string() : " (schema " + m_schema + ")");
}

std::unique_ptr<ISqlConnection> CServiceDatabase::Connect() const
{
    if (m_dialect == ESqlDialect::Sqlite)
        return std::make_unique<CSqliteConnection>(m_target);
    return std::make_unique<CPostgresConnection>(m_target, m_schema);
}

std::unique_ptr<ISqlConnection> CServiceDatabase::Borrow()
{
    std::unique_lock lock(m_mutex);
    if (m_size == 0)
        throw std::runtime_error("database: not open");
    const size_t limit = m_dialect == ESqlDialect::Sqlite ? 1 : kPostgresConnections;
    if (m_idle.empty() && m_size < limit)
    {
        ++m_size;
        lock.unlock();
        try
        {
            return Connect();
        }
        catch (...)
        {
            lock.lock();
            --m_size;
            m_returned.notify_all();
            throw;
        }
    }
    m_returned.wait(lock, [&] { return !m_idle.empty(); });
    std::unique_ptr<ISqlConnection> connection = std::move(m_idle.back());
    m_idle.pop_back();
    return connection;
}

void CServiceDatabase::Return(std::unique_ptr<ISqlConnection> connection)
{
    std::lock_guard lock(m_mutex);
    if (connection)
        m_idle.push_back(std::move(connection));
    else
        --m_size;
    m_returned.notify_all();
}

std::string CServiceDatabase::Channel() const
{
    return "vesk_headlines_" + m_schema;
}

} // namespace vesk::service
