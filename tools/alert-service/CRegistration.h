#pragma once

#include <ctime>
#include <string>

namespace vesk::service
{

// One enrolled installation.
struct CRegistration
{
    std::string installId; // 16 characters
    std::string checksum;
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string homeAirport;
    std::string flyerNumber;
    std::string os;
    std::string version;
    std::string language;       // empty: not known
    std::time_t enrolledAt = 0; // catalogue schedules count from here
};

} // namespace vesk::service
