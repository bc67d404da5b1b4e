#pragma once

#include "alert-service/CRegistration.h"

#include <string>

namespace vesk::service
{

// The installations a published headline is for. Every empty criterion
// matches everyone; a headline with no criteria reaches every installation.
struct CSegment
{
    std::string homeAirport; // three letters, as the customer signed up
    std::string members;     // "yes": Flyer Club members only, "no": others only
    std::string language;    // the installation's language code

    bool IsEveryone() const { return homeAirport.empty() && members.empty() && language.empty(); }

    bool Matches(const CRegistration& who) const
    {
        if (!homeAirport.empty() && homeAirport != who.homeAirport)
            return false;
        if (members == "yes" && who.flyerNumber.empty())
            return false;
        if (members == "no" && !who.flyerNumber.empty())
            return false;
        return language.empty() || language == who.language;
    }
};

} // namespace vesk::service
