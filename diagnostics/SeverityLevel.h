#pragma once

namespace vesk::common
{

// Severity of a log record; a plain int on the wire of the log format.
enum SeverityLevel : int
{
    SeverityNote = 0,
    SeverityWarning = 1,
    SeverityError = 2,
};

} // namespace vesk::common
