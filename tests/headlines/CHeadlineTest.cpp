#include "HeadlineTestSupport.h"

#include "headlines/CHeadline.h"

#include <functional>
#include <gtest/gtest.h>
#include <string_view>

namespace
{
using vesk::common::CHeadline;
using vesk::common::CVeskTime;
using vesk::test::BaseTime;
using vesk::test::CTestClock;
using vesk::test::MakeHeadline;
using vesk::test::SHeadlineFields;

class HeadlineTest : public testing::Test
{
protected:
    void SetUp() override { CTestClock::Set(BaseTime()); }
    void TearDown() override { CTestClock::Reset(); }
};

// One setter call on a headline whose field held `before`.
struct SSetterCase
{
    const char* name;
    std::function<void(CHeadline&)> prepare;
    std::function<bool(CHeadline&)> set;
    bool accepted;
    std::function<std::string(const CHeadline&)> read;
    std::string after;
};

TEST_F(HeadlineTest, SettersAcceptAndRejectAsTabled)
{
    const auto type = [](const CHeadline& h) { return h.GetType(); };
    const auto priority = [](const CHeadline& h) { return std::to_string(h.GetPriority()); };
    const auto active = [](const CHeadline& h) { return h.GetActivationFeaturedFlagAsText(); };
    const auto expired = [](const CHeadline& h) { return h.GetExpirationFeaturedFlagAsText(); };
    const auto id = [](const CHeadline& h) { return h.GetID(); };
    const auto expirationSeconds = [](const CHeadline& h)
    {
        const CVeskTime t = h.GetExpirationDateTime();
        return std::to_string(t.Seconds) + "." + std::to_string(t.Milliseconds);
    };
    const auto typeInfo = [](CHeadline& h) { ASSERT_TRUE(h.SetType("info")); };
    const auto priority5 = [](CHeadline& h) { ASSERT_TRUE(h.SetPriority("5")); };
    const auto activeOn = [](CHeadline& h) { ASSERT_TRUE(h.SetActiveFeature("TRUE")); };
    const auto expiredOn = [](CHeadline& h) { ASSERT_TRUE(h.SetExpiredFeature("TRUE")); };
    const auto idOld = [](CHeadline& h) { ASSERT_TRUE(h.SetID("old")); };
    // Expiration at BaseTime() (250 ms) through the clock.
    const auto expirationAtBase = [](CHeadline& h) { h.SetExpirationDateTimeNow("0"); };
    const auto set = [](bool (CHeadline::*setter)(std::string_view), std::string text)
    { return [setter, text](CHeadline& h) { return (h.*setter)(text); }; };

    CVeskTime parsed;
    ASSERT_TRUE(parsed.Parse("6/22/2006 7:15:18 PM"));
    const std::string parsedSeconds = std::to_string(parsed.Seconds);
    const std::string baseSeconds = std::to_string(BaseTime().Seconds);

    const SSetterCase cases[] = {
        {"type capital O kept", typeInfo, set(&CHeadline::SetType, "Offer"), true, type, "Offer"},
        {"type upper case", typeInfo, set(&CHeadline::SetType, "REMINDER"), true, type, "REMINDER"},
        {"type prompt", typeInfo, set(&CHeadline::SetType, "prompt"), true, type, "prompt"},
        {"type unknown clears", typeInfo, set(&CHeadline::SetType, "news"), false, type, ""},
        {"type empty clears", typeInfo, set(&CHeadline::SetType, ""), false, type, ""},
        {"type with blank", typeInfo, set(&CHeadline::SetType, "info "), false, type, ""},
        {"priority 3", priority5, set(&CHeadline::SetPriority, "3"), true, priority, "3"},
        {"priority 1", priority5, set(&CHeadline::SetPriority, "1"), true, priority, "1"},
        {"priority 03", priority5, set(&CHeadline::SetPriority, "03"), false, priority, "0"},
        {"priority 6", priority5, set(&CHeadline::SetPriority, "6"), false, priority, "0"},
        {"priority 0", priority5, set(&CHeadline::SetPriority, "0"), false, priority, "0"},
        {"priority blank 3", priority5, set(&CHeadline::SetPriority, " 3"), false, priority, "0"},
        {"priority 3 blank", priority5, set(&CHeadline::SetPriority, "3 "), false, priority, "0"},
        {"priority empty", priority5, set(&CHeadline::SetPriority, ""), false, priority, "0"},
        {"active y", nullptr, set(&CHeadline::SetActiveFeature, "y"), true, active, "TRUE"},
        {"active True", nullptr, set(&CHeadline::SetActiveFeature, "True"), true, active, "TRUE"},
        {"active n", activeOn, set(&CHeadline::SetActiveFeature, "n"), true, active, "FALSE"},
        {"active false", activeOn, set(&CHeadline::SetActiveFeature, "false"), true, active,
         "FALSE"},
        {"active yes", activeOn, set(&CHeadline::SetActiveFeature, "yes"), false, active, "FALSE"},
        {"active 1", activeOn, set(&CHeadline::SetActiveFeature, "1"), false, active, "FALSE"},
        {"expired Y", nullptr, set(&CHeadline::SetExpiredFeature, "Y"), true, expired, "TRUE"},
        {"expired no", expiredOn, set(&CHeadline::SetExpiredFeature, "no"), false, expired,
         "FALSE"},
        {"id kept on empty", idOld, set(&CHeadline::SetID, ""), false, id, "old"},
        {"id any text", idOld, set(&CHeadline::SetID, " a b "), true, id, " a b "},
        {"date accepted keeps ms", expirationAtBase,
         set(&CHeadline::SetExpirationDateTime, "6/22/2006 7:15:18 PM"), true, expirationSeconds,
         parsedSeconds + ".250"},
        {"date rejected keeps value", expirationAtBase,
         set(&CHeadline::SetExpirationDateTime, "6/22/2006 7:15:18 pm"), false, expirationSeconds,
         baseSeconds + ".250"},
        {"date garbage", expirationAtBase, set(&CHeadline::SetExpirationDateTime, "tomorrow"),
         false, expirationSeconds, baseSeconds + ".250"},
    };
    for (const SSetterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CHeadline headline;
        if (c.prepare)
            c.prepare(headline);
        EXPECT_EQ(c.set(headline), c.accepted);
        EXPECT_EQ(c.read(headline), c.after);
    }
}

TEST_F(HeadlineTest, TextSettersTakeAnything)
{
    CHeadline h;
    EXPECT_TRUE(h.SetActivationText(""));
    EXPECT_TRUE(h.SetActivationUrl("<b>\t"));
    EXPECT_TRUE(h.SetExpirationText("x"));
    EXPECT_TRUE(h.SetExpirationUrl(""));
    EXPECT_EQ(h.GetActivationUrl(), "<b>\t");
    EXPECT_EQ(h.GetExpirationText(), "x");
    // Setting one text again, longer or shorter, leaves the others as they
    // were.
    EXPECT_TRUE(h.SetActivationUrl("a link much longer than the one before"));
    EXPECT_TRUE(h.SetExpirationUrl("u"));
    EXPECT_TRUE(h.SetActivationText("first"));
    EXPECT_TRUE(h.SetActivationUrl(""));
    EXPECT_EQ(h.GetActivationText(), "first");
    EXPECT_EQ(h.GetActivationUrl(), "");
    EXPECT_EQ(h.GetExpirationText(), "x");
    EXPECT_EQ(h.GetExpirationUrl(), "u");
}

TEST_F(HeadlineTest, NowSettersAddSignedSecondsToTheClock)
{
    const struct
    {
        const char* text;
        std::int64_t seconds;
    } cases[] = {
        {"0", 0},         {"3600", 3600},  {"-60", -60},
        {"  +5x", 5},     {"abc", 0},      {"", 0},
        {" -7 days", -7}, {"12abc34", 12}, {"99999999999999999999", 2147483647},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CHeadline h;
        h.SetActivationNewDateTimeNow(c.text);
        h.SetActivationOldDateTimeNow(c.text);
        h.SetExpirationDateTimeNow(c.text);
        h.SetDeactivationDateTimeNow(c.text);
        const CVeskTime expected = BaseTime().AddSeconds(c.seconds);
        EXPECT_EQ(h.GetActivationNewDateTime(), expected);
        EXPECT_EQ(h.GetActivationOldDateTime(), expected);
        EXPECT_EQ(h.GetExpirationDateTime(), expected);
        EXPECT_EQ(h.GetDeactivationDateTime(), expected);
        EXPECT_EQ(h.GetDeactivationDateTime().Milliseconds, 250);
    }
}

TEST_F(HeadlineTest, TextGettersGiveTheFileTexts)
{
    SHeadlineFields spec;
    spec.priority = "4";
    spec.featureWhenActive = true;
    const auto h = MakeHeadline(spec);
    EXPECT_EQ(h->GetPriorityAsText(), "4");
    EXPECT_EQ(h->GetActivationFeaturedFlagAsText(), "TRUE");
    EXPECT_EQ(h->GetExpirationFeaturedFlagAsText(), "FALSE");
    const std::string text = h->GetExpirationDateTimeAsText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\0');
    EXPECT_EQ(text, h->GetExpirationDateTime().AsText());
    EXPECT_EQ(CHeadline().GetPriorityAsText(), "0");
}

struct SState
{
    bool displayable;
    bool isNew;
    bool featured;
    std::string text;
    std::string url;
};

void ExpectState(const CHeadline& h, const SState& s)
{
    EXPECT_EQ(h.IsDisplayable(), s.displayable);
    EXPECT_EQ(h.IsNew(), s.isNew);
    EXPECT_EQ(h.IsFeatured(), s.featured);
    EXPECT_EQ(h.GetDisplayText(), s.text);
    EXPECT_EQ(h.GetDisplayUrl(), s.url);
}

TEST_F(HeadlineTest, StateFollowsTheScheduleToTheMillisecond)
{
    SHeadlineFields spec;
    spec.featureWhenActive = true;
    spec.featureWhenExpired = false;
    const auto h = MakeHeadline(spec);

    const SState hidden{false, false, false, "", ""};
    const SState isNew{true, true, true, spec.activationText, spec.activationUrl};
    const SState active{true, false, true, spec.activationText, spec.activationUrl};
    const SState expired{true, false, false, spec.expirationText, spec.expirationUrl};
    const struct
    {
        const char* name;
        CVeskTime now;
        SState state;
    } cases[] = {
        {"1 ms before activation", spec.activationNew.AddSeconds(-1).AddMilliseconds(999), hidden},
        {"at activation", spec.activationNew, isNew},
        {"1 ms before old", spec.activationOld.AddSeconds(-1).AddMilliseconds(999), isNew},
        {"at old", spec.activationOld, active},
        {"1 ms before expiration", spec.expiration.AddSeconds(-1).AddMilliseconds(999), active},
        {"at expiration", spec.expiration, expired},
        {"1 ms before deactivation", spec.deactivation.AddSeconds(-1).AddMilliseconds(999),
         expired},
        {"at deactivation", spec.deactivation, hidden},
        {"long after", spec.deactivation.AddSeconds(86400), hidden},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestClock::Set(c.now);
        h->SetCurrentState();
        ExpectState(*h, c.state);
    }
}

TEST_F(HeadlineTest, StateOfUnorderedSchedules)
{
    const CVeskTime now = BaseTime();
    {
        SCOPED_TRACE("activated a second ago, old at once: shown, not new");
        SHeadlineFields spec;
        spec.activationNew = spec.activationOld = now.AddSeconds(-1);
        ExpectState(*MakeHeadline(spec),
                    {true, false, false, spec.activationText, spec.activationUrl});
    }
    {
        SCOPED_TRACE("old not later than new: at activation not new");
        SHeadlineFields spec;
        spec.activationNew = now;
        spec.activationOld = now.AddSeconds(-60);
        ExpectState(*MakeHeadline(spec),
                    {true, false, false, spec.activationText, spec.activationUrl});
    }
    {
        SCOPED_TRACE("deactivated before activation: never shown");
        SHeadlineFields spec;
        spec.activationNew = now.AddSeconds(-10);
        spec.deactivation = now.AddSeconds(-20);
        const auto h = MakeHeadline(spec);
        for (std::int64_t offset : {-30, -15, -10, 0, 100000})
        {
            CTestClock::Set(now.AddSeconds(offset));
            h->SetCurrentState();
            EXPECT_FALSE(h->IsDisplayable()) << offset;
        }
        CTestClock::Set(now);
    }
    {
        SCOPED_TRACE("new beyond expiration: still new with the activation text");
        SHeadlineFields spec;
        spec.activationNew = now.AddSeconds(-100);
        spec.expiration = now.AddSeconds(-50);
        spec.activationOld = now.AddSeconds(50);
        ExpectState(*MakeHeadline(spec),
                    {true, true, false, spec.activationText, spec.activationUrl});
    }
    {
        SCOPED_TRACE("expired without expiration text: hidden but featured, with its url");
        SHeadlineFields spec;
        spec.activationNew = spec.activationOld = now.AddSeconds(-100);
        spec.expiration = now.AddSeconds(-1);
        spec.expirationText = "";
        spec.featureWhenExpired = true;
        ExpectState(*MakeHeadline(spec), {false, false, true, "", spec.expirationUrl});
    }
}

TEST_F(HeadlineTest, DisplaysAsComparesOnlyTheLook)
{
    SHeadlineFields spec;
    const auto base = MakeHeadline(spec);

    SHeadlineFields otherStored = spec;
    otherStored.id = "other";
    otherStored.priority = "1";
    otherStored.type = "info";
    otherStored.expirationText = "different";
    EXPECT_TRUE(base->DisplaysAs(MakeHeadline(otherStored).get()));

    const std::function<void(SHeadlineFields&)> changes[] = {
        [](SHeadlineFields& s) { s.featureWhenActive = true; },
        [](SHeadlineFields& s) { s.activationOld = BaseTime(); }, // no longer new
        [](SHeadlineFields& s) { s.activationText += "!"; },
        [](SHeadlineFields& s) { s.activationUrl += "/x"; },
    };
    for (const auto& change : changes)
    {
        SHeadlineFields changed = spec;
        change(changed);
        const auto other = MakeHeadline(changed);
        EXPECT_FALSE(base->DisplaysAs(other.get()));
        EXPECT_FALSE(other->DisplaysAs(base.get()));
    }

    // Displayable plays no part: an expired headline without text is hidden
    // but looks like a hidden-state copy with the same featured flag and URL.
    SHeadlineFields hiddenExpired = spec;
    hiddenExpired.activationNew = hiddenExpired.activationOld = BaseTime().AddSeconds(-9);
    hiddenExpired.expiration = BaseTime().AddSeconds(-1);
    hiddenExpired.expirationText = "";
    hiddenExpired.expirationUrl = "";
    SHeadlineFields deactivated = hiddenExpired;
    deactivated.deactivation = BaseTime().AddSeconds(-1);
    const auto a = MakeHeadline(hiddenExpired);
    const auto b = MakeHeadline(deactivated);
    EXPECT_TRUE(a->DisplaysAs(b.get()));
}

TEST_F(HeadlineTest, CopyAssignAndSwapCarryEveryField)
{
    SHeadlineFields first;
    first.featureWhenActive = true;
    SHeadlineFields second;
    second.id = "H2";
    second.type = "Prompt";
    second.priority = "5";
    second.activationText = "two";
    second.activationNew = BaseTime().AddSeconds(-5);
    const auto a = MakeHeadline(first);
    const auto b = MakeHeadline(second);
    const std::string aStored = vesk::test::StoredAttributes(*a);
    const std::string bStored = vesk::test::StoredAttributes(*b);

    CHeadline copy(*a);
    EXPECT_EQ(vesk::test::StoredAttributes(copy), aStored);
    EXPECT_TRUE(copy.DisplaysAs(a.get()));
    EXPECT_EQ(copy.GetActivationNewDateTime(), a->GetActivationNewDateTime());

    copy = *b;
    EXPECT_EQ(vesk::test::StoredAttributes(copy), bStored);
    EXPECT_EQ(copy.IsFeatured(), b->IsFeatured());

    copy.swap(*a);
    EXPECT_EQ(vesk::test::StoredAttributes(copy), aStored);
    EXPECT_EQ(vesk::test::StoredAttributes(*a), bStored);
    EXPECT_TRUE(copy.IsFeatured());
    EXPECT_FALSE(a->IsFeatured());
}

TEST_F(HeadlineTest, NewObjectIsEmpty)
{
    const CHeadline h;
    EXPECT_EQ(vesk::test::StoredAttributes(h), "||0|||FALSE|0|0|||FALSE|0|0");
    ExpectState(h, {false, false, false, "", ""});
}

} // namespace
