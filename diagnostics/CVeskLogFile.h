#pragma once

#include "VeskExport.h"

#include <cstdarg>
#include <string>

namespace vesk::common
{

// The process-wide log: stamps each record with the local time, rotates the
// file at 10240 bytes into five numbered archives and appends the record
// under a lock shared by every process of the user.
class VESK_EXPORT CVeskLogFile
{
public:
    static CVeskLogFile& Instance();

    void LogPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogVPrintf(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // Archive n of a log file: "dir/Vesk.log" gives "dir/Vesk01.log".
    static std::string BuildArchiveFilename(const std::string& logFilename, int n);

    CVeskLogFile(const CVeskLogFile&) = delete;
    CVeskLogFile& operator=(const CVeskLogFile&) = delete;

private:
    CVeskLogFile();
    ~CVeskLogFile();

    void Archive(const std::string& logFilename);
};

} // namespace vesk::common
