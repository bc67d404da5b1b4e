#pragma once

#include "diagnostics/CVeskTime.h"
#include "headlines/CHeadline.h"

#include <memory>
#include <string>

namespace vesk::test
{

// Replaces the library clock with a fixed time until Reset() (or the end of
// the test, through the fixture below).
class CTestClock
{
public:
    static void Set(const common::CVeskTime& now);
    static void Advance(std::int64_t milliseconds);
    static common::CVeskTime Get();
    static void Reset();
};

// A morning in June 2026 with a millisecond part, far from any change of
// daylight-saving time.
inline common::CVeskTime BaseTime()
{
    return common::CVeskTime(1782000000, 250);
}

// The attributes of a headline; times are exact (milliseconds included).
struct SHeadlineFields
{
    std::string id = "H1";
    std::string type = "offer";
    std::string priority = "3";
    std::string activationText = "Activation text";
    std::string activationUrl = "http://www.larkmoor.example/active";
    bool featureWhenActive = false;
    std::string expirationText = "Expiration text";
    std::string expirationUrl = "http://www.larkmoor.example/expired";
    bool featureWhenExpired = false;
    common::CVeskTime activationNew = BaseTime().AddSeconds(-3600);
    common::CVeskTime activationOld = BaseTime().AddSeconds(3600);
    common::CVeskTime expiration = BaseTime().AddSeconds(7200);
    common::CVeskTime deactivation = BaseTime().AddSeconds(10800);
};

// Builds the headline through its setters (the times through the "...Now"
// setters at a clock set to each time) and computes its state at the
// current test clock.
std::unique_ptr<common::CHeadline> MakeHeadline(const SHeadlineFields& spec);

// Every stored attribute as one comparable text (times in whole seconds).
std::string StoredAttributes(const common::CHeadline& headline);

// The log file's text ("" while there is none).
std::string LogText();

} // namespace vesk::test
