#pragma once

#include <ctime>
#include <string>

namespace vesk::service
{

// The date-time text form the client reads and writes: month/day/year and a
// 12-hour clock, without leading zeros except in minutes and seconds, in the
// local time zone ("6/22/2006 7:15:18 PM").
class CClientTime
{
public:
    static std::string Format(std::time_t when);
};

} // namespace vesk::service
