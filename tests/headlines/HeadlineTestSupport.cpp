#include "HeadlineTestSupport.h"

#include "config/CConfiguration.h"
#include "support/CTestEnvironment.h"

#include <atomic>
#include <filesystem>

namespace vesk::test
{
namespace
{
using common::CHeadline;
using common::CVeskTime;

std::atomic<std::int64_t> g_seconds{0};
std::atomic<int> g_milliseconds{0};

CVeskTime TestNow()
{
    return CVeskTime(g_seconds.load(), static_cast<std::uint16_t>(g_milliseconds.load()));
}

void SetExactly(CHeadline& headline, void (CHeadline::*setNow)(const std::string&),
                const CVeskTime& when)
{
    CTestClock::Set(when);
    (headline.*setNow)("0");
}
} // namespace

void CTestClock::Set(const CVeskTime& now)
{
    g_seconds = now.Seconds;
    g_milliseconds = now.Milliseconds;
    CVeskTime::SetClock(&TestNow);
}

void CTestClock::Advance(std::int64_t milliseconds)
{
    Set(TestNow().AddMilliseconds(milliseconds));
}

CVeskTime CTestClock::Get()
{
    return TestNow();
}

void CTestClock::Reset()
{
    CVeskTime::SetClock(nullptr);
}

std::unique_ptr<CHeadline> MakeHeadline(const SHeadlineFields& spec)
{
    const CVeskTime now = CTestClock::Get();
    auto headline = std::make_unique<CHeadline>();
    headline->SetID(spec.id);
    headline->SetType(spec.type);
    headline->SetPriority(spec.priority);
    headline->SetActivationText(spec.activationText);
    headline->SetActivationUrl(spec.activationUrl);
    headline->SetActiveFeature(spec.featureWhenActive ? "TRUE" : "FALSE");
    headline->SetExpirationText(spec.expirationText);
    headline->SetExpirationUrl(spec.expirationUrl);
    headline->SetExpiredFeature(spec.featureWhenExpired ? "TRUE" : "FALSE");
    SetExactly(*headline, &CHeadline::SetActivationNewDateTimeNow, spec.activationNew);
    SetExactly(*headline, &CHeadline::SetActivationOldDateTimeNow, spec.activationOld);
    SetExactly(*headline, &CHeadline::SetExpirationDateTimeNow, spec.expiration);
    SetExactly(*headline, &CHeadline::SetDeactivationDateTimeNow, spec.deactivation);
    CTestClock::Set(now);
    headline->SetCurrentState();
    return headline;
}

std::string StoredAttributes(const CHeadline& h)
{
    const auto seconds = [](const CVeskTime& t) { return std::to_string(t.Seconds); };
    return h.GetID() + "|" + h.GetType() + "|" + h.GetPriorityAsText() + "|" +
           h.GetActivationText() + "|" + h.GetActivationUrl() + "|" +
           h.GetActivationFeaturedFlagAsText() + "|" + seconds(h.GetActivationNewDateTime()) + "|" +
           seconds(h.GetActivationOldDateTime()) + "|" + h.GetExpirationText() + "|" +
           h.GetExpirationUrl() + "|" + h.GetExpirationFeaturedFlagAsText() + "|" +
           seconds(h.GetExpirationDateTime()) + "|" + seconds(h.GetDeactivationDateTime());
}

std::string LogText()
{
    const std::string path = common::CConfiguration::Instance().Paths().GetLogFilename();
    if (!std::filesystem::exists(path))
        return std::string();
    return CTestEnvironment::ReadFile(path);
}

} // namespace vesk::test
