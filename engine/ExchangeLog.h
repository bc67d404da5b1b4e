#pragma once

namespace vesk::common
{

// The two lines the engine writes about an exchange's code, under the name
// of the operation that ran it.
// Error "RequestMessage.RetrieveMessages() returned <code>".
void LogReturned(const char* function, int code);
// Note "Server in maintenance mode. Waiting for next poll".
void LogMaintenance(const char* function);

} // namespace vesk::common
