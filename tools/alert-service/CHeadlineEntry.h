#pragma once

#include "alert-service/CSegment.h"

#include <ctime>
#include <string>
#include <string_view>

namespace vesk::service
{

// One headline as the catalogue describes it. The four times are seconds
// after an anchor (the installation's enrolment, or the moment a headline
// was pushed), in the order the client's life cycle expects:
// activationNew <= activationOld <= expiration <= deactivation.
struct CHeadlineEntry
{
    std::string id;
    std::string type; // offer, reminder, prompt or info
    int priority = 0; // 1 to 5
    std::string activationText;
    std::string activationUrl;
    bool activationFeatured = false;
    std::string expirationText; // empty: hidden once expired
    std::string expirationUrl;
    bool expirationFeatured = false;
    long long activationNew = 0;
    long long activationOld = 0;
    long long expiration = 0;
    long long deactivation = 0;
    CSegment segment; // who it is for
};

// A catalogue entry bound to the moment its times count from.
struct CScheduledHeadline
{
    CHeadlineEntry entry;
    std::time_t anchor = 0;

    std::time_t At(long long offset) const { return anchor + static_cast<std::time_t>(offset); }

    // Where the headline stands in its life at now, as the client will show
    // it: "waiting", "new", "active", "expired" (with its follow-up text),
    // "expired-hidden" (no follow-up text) or "gone".
    std::string_view StateAt(std::time_t now) const
    {
        if (now < At(entry.activationNew))
            return "waiting";
        if (now >= At(entry.deactivation))
            return "gone";
        if (now < At(entry.activationOld))
            return "new";
        if (now < At(entry.expiration))
            return "active";
        return entry.expirationText.empty() ? "expired-hidden" : "expired";
    }
};

} // namespace vesk::service
