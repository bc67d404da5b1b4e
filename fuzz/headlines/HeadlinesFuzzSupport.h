#pragma once

// Shared set-up and checks of the headline-file fuzz targets.
#include "config/CConfiguration.h"
#include "diagnostics/CVeskTime.h"
#include "fuzz/FuzzSandbox.h"
#include "headlines/CHeadline.h"
#include "headlines/CHeadlines.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <time.h>

namespace vesk::fuzz
{

// The corpora were written under this installation at this time.
constexpr const char* kInstallationID = "FUZZINSTALLATION";
constexpr const char* kChecksum = "fuzzsum123";
constexpr std::int64_t kNow = 1782000000; // 6/21/2026 0:00:00 UTC

inline common::CVeskTime FixedNow()
{
    return common::CVeskTime(kNow, 0);
}

// A private folder for HOME and the program; one fixed time zone and clock
// keep runs repeatable.
inline void Initialize()
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EnterSandbox();
    common::CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(kInstallationID,
                                                                                   kChecksum);
    common::CVeskTime::SetClock(&FixedNow);
}

inline std::string Attributes(const common::CHeadlines& headlines)
{
    std::string all;
    for (const auto& h : headlines)
    {
        all += h->GetID() + '|' + h->GetType() + '|' + h->GetPriorityAsText() + '|' +
               h->GetActivationText() + '|' + h->GetActivationUrl() + '|' +
               h->GetActivationFeaturedFlagAsText() + '|' + h->GetActivationNewDateTimeAsText() +
               '|' + h->GetActivationOldDateTimeAsText() + '|' + h->GetExpirationText() + '|' +
               h->GetExpirationUrl() + '|' + h->GetExpirationFeaturedFlagAsText() + '|' +
               h->GetExpirationDateTimeAsText() + '|' + h->GetDeactivationDateTimeAsText() + '|' +
               std::string(h->GetDisplayText()) + '|' + std::string(h->GetDisplayUrl()) +
               (h->IsNew() ? "N" : "") + (h->IsFeatured() ? "F" : "") + '\n';
    }
    return all;
}

// Loads the headlines file; whatever loads must come back unchanged from a
// save and a second load.
inline void LoadAndCheckRoundTrip()
{
    common::CHeadlines headlines;
    try
    {
        headlines.Load();
    }
    catch (const std::exception&)
    {
        return;
    }
    if (headlines.empty())
        return; // saving flushes to the disk: keep that for the inputs that load
    headlines.Save();
    common::CHeadlines again;
    again.Load();
    if (Attributes(again) != Attributes(headlines))
    {
        std::fprintf(stderr, "headlines changed in a save and load:\n%s---\n%s",
                     Attributes(headlines).c_str(), Attributes(again).c_str());
        std::abort();
    }
}

} // namespace vesk::fuzz
