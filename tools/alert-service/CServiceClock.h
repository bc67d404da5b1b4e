#pragma once

#include <ctime>
#include <functional>

namespace vesk::service
{

// Where the service reads the time; tests substitute their own.
using CServiceClock = std::function<std::time_t()>;

} // namespace vesk::service
