#include "engine/ExchangeLog.h"

#include "diagnostics/CVeskLogger.h"

namespace vesk::common
{
namespace
{
constexpr const char* kReturnedFormat = "RequestMessage.RetrieveMessages() returned %d";
constexpr const char* kMaintenanceText = "Server in maintenance mode. Waiting for next poll";
} // namespace

void LogReturned(const char* function, int code)
{
    CVeskLogger(function).LogEvent(kReturnedFormat, code);
}

void LogMaintenance(const char* function)
{
    CVeskLogger(function, SeverityNote).LogEvent(kMaintenanceText);
}

} // namespace vesk::common
