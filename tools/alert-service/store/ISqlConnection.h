#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::service
{

using CSqlRow = std::vector<std::string>;
using CSqlRows = std::vector<CSqlRow>;

enum class ESqlDialect
{
    Sqlite,
    Postgresql,
};

// One connection to the service's database. Statements name their
// parameters $1, $2, ... in the order they first appear, and every value
// travels as text bound to a parameter, never spliced into the statement.
// Not safe to share between threads; CServiceDatabase hands connections out
// one at a time. Failures throw std::runtime_error with the database's
// message.
class ISqlConnection
{
public:
    virtual ~ISqlConnection() = default;

    // One statement; the rows it gives, NULL read as "".
    virtual CSqlRows Run(std::string_view sql, const std::vector<std::string>& parameters) = 0;
    // Several statements without parameters (schema changes).
    virtual void RunScript(std::string_view sql) = 0;
    // Rows the last Run changed.
    virtual long long Changes() const = 0;
    virtual ESqlDialect Dialect() const = 0;
    // True once the connection is lost; the pool then drops it.
    virtual bool IsBroken() const = 0;
};

} // namespace vesk::service
