#include "alert-service/store/CPostgresConnection.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace vesk::service
{
namespace
{
using CResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

std::string Reason(pg_conn* connection)
{
    std::string text = PQerrorMessage(connection);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

CResult Checked(pg_conn* connection, PGresult* raw)
{
    CResult result(raw, &PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    {
        std::string reason = result ? PQresultErrorMessage(result.get()) : Reason(connection);
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        throw std::runtime_error("database: " + reason);
    }
    return result;
}
} // namespace

std::unique_ptr<pg_conn, void (*)(pg_conn*)>
CPostgresConnection::Connect(const std::string& conninfo)
{
    std::unique_ptr<pg_conn, void (*)(pg_conn*)> connection(PQconnectdb(conninfo.c_str()),
                                                            &PQfinish);
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error("database: cannot connect: " +
                                 (connection ? Reason(connection.get()) : "out of memory"));
    return connection;
}

std::string CPostgresConnection::QuoteIdentifier(pg_conn* connection, const std::string& name)
{
    char* quoted = PQescapeIdentifier(connection, name.data(), name.size());
    if (!quoted)
        throw std::runtime_error("database: " + Reason(connection));
    std::string text = quoted;
    PQfreemem(quoted);
    return text;
}

CPostgresConnection::CPostgresConnection(const std::string& conninfo, const std::string& schema)
    : m_connection(Connect(conninfo))
{
    RunScript("SET client_min_messages = warning");
    if (!schema.empty())
    {
        const std::string quoted = QuoteIdentifier(m_connection.get(), schema);
        RunScript("CREATE SCHEMA IF NOT EXISTS " + quoted + "; SET search_path = " + quoted);
    }
}

CPostgresConnection::~CPostgresConnection() = default;

bool CPostgresConnection::IsBroken() const
{
    return PQstatus(m_connection.get()) != CONNECTION_OK;
}

CSqlRows CPostgresConnection::Run(std::string_view sql, const std::vector<std::string>& parameters)
{
    const std::string name = Prepared(sql);
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& p : parameters)
        values.push_back(p.c_str());
    const CResult result =
        Checked(m_connection.get(),
                PQexecPrepared(m_connection.get(), name.c_str(), static_cast<int>(values.size()),
                               values.data(), nullptr, nullptr, 0));
    const char* affected = PQcmdTuples(result.get());
    m_changes = affected && *affected ? std::stoll(affected) : 0;
    CSqlRows rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
    {
        CSqlRow row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.emplace_back(PQgetvalue(result.get(), r, c),
                             static_cast<size_t>(PQgetlength(result.get(), r, c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

void CPostgresConnection::RunScript(std::string_view sql)
{
    const std::string text(sql);
    Checked(m_connection.get(), PQexec(m_connection.get(), text.c_str()));
}

std::string CPostgresConnection::Prepared(std::string_view sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    std::string name = "s" + std::to_string(m_statements.size() + 1);
    const std::string text(sql);
    Checked(m_connection.get(),
            PQprepare(m_connection.get(), name.c_str(), text.c_str(), 0, nullptr));
    m_statements.emplace(text, name);
    return name;
}

} // namespace vesk::service
