#pragma once

#include <ctime>
#include <initializer_list>
#include <string>
#include <utility>

namespace vesk::service
{

// Structured log lines on standard error, one JSON object a line:
//   {"time":"2027-01-01T03:00:00Z","level":"info","event":"listening","url":"..."}
// so a journal or a log shipper can read them field by field. Values are
// escaped; secrets never go in.
class CServiceLog
{
public:
    using CFields = std::initializer_list<std::pair<const char*, std::string>>;

    static void Write(const char* level, const char* event, CFields fields = {});
    // The JSON line, without writing it.
    static std::string Line(std::time_t at, const char* level, const char* event, CFields fields);
};

} // namespace vesk::service
