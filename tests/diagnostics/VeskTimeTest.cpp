#include "diagnostics/CTimeZoneSnapshot.h"
#include "diagnostics/CVeskTime.h"
#include "support/CScopedZone.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

using vesk::common::CTimeZoneSnapshot;
using vesk::common::CVeskTime;
using ScopedZone = vesk::test::CScopedZone;

namespace
{
// North American rules: UTC-5, daylight time UTC-4 from March to November.
constexpr const char* EasternZone = "EST5EDT,M3.2.0,M11.1.0";

class VeskTimeTest : public ::testing::Test
{
protected:
    ScopedZone m_zone{"UTC"};
};

struct ParseCase
{
    std::string text;
    std::optional<std::int64_t> seconds; // empty: rejected
};
} // namespace

TEST_F(VeskTimeTest, ParseTable)
{
    const ParseCase cases[] = {
        {"6/22/2006 7:15:18 PM", 1151003718},
        {"12/31/2006 12:00:00 AM", 1167523200}, // midnight
        {"12/31/2006 12:00:00 PM", 1167566400}, // noon
        {"2/30/2006 1:00:00 PM", 1141304400},   // rolls over to March 2nd
        {"06/02/2006 07:05:09 AM", 1149231909}, // leading zeros
        {"1/1/1970 12:00:00 AM", 0},            // the epoch
        {"1/1/2006 13:00:00 AM", 1136120400},   // 13 with AM is 13:00
        {"1/19/2038 3:14:08 AM", 2147483648},   // past the 32-bit range
        {"12/31/2999 11:59:59 PM", 32503679999},
        {"  6 / 22 / 2006   7 : 15 : 18   PM  x", 1151003718}, // blanks; rest ignored
        {"6/22/2006 7:15:18PM", 1151003718},
        {"6/22/2006\t7:15:18 PM ", 1151003718},     // other blanks than the written form's
        {"6/22/0000002006 7:15:18 PM", 1151003718}, // more digits than the written form's
        {std::string("6/22/2006 7:15:18 PM\0", 21), 1151003718}, // AsText() form
        {"1/1/1969 1:00:00 AM", std::nullopt},                   // year
        {"1/1/2006 1:00:00 am", std::nullopt},                   // case of the word
        {"1/1/2006 1:00:00 Pm", std::nullopt},
        {"1/1/2006 1:00:00 PMX", std::nullopt},
        {"1/1/2006 13:00:00 PM", std::nullopt},
        {"0/1/2006 1:00:00 PM", std::nullopt},
        {"13/1/2006 1:00:00 PM", std::nullopt},
        {"1/0/2006 1:00:00 PM", std::nullopt},
        {"1/32/2006 1:00:00 PM", std::nullopt},
        {"1/1/2006 24:00:00 AM", std::nullopt},
        {"1/1/2006 1:60:00 PM", std::nullopt},
        {"1/1/2006 1:00:60 PM", std::nullopt},
        {"1/1/2006 1:00:00", std::nullopt},   // no word
        {"1/1/2006 1:00 PM", std::nullopt},   // no seconds
        {"1/1/2006 -1:00:00 PM", 1136113200}, // signed like scanf: -1 + 12
        {"1/1/99999999999999999999 1:00:00 PM", std::nullopt},
        {"1/1/2006 1.5:00:00 PM", std::nullopt},
        {"", std::nullopt},
    };
    for (const ParseCase& c : cases)
    {
        CVeskTime t(42, 7);
        EXPECT_EQ(t.Parse(c.text), c.seconds.has_value()) << c.text;
        EXPECT_EQ(t.Seconds, c.seconds.value_or(42)) << c.text;
        EXPECT_EQ(t.Milliseconds, 7) << c.text; // never touched
    }
}

TEST_F(VeskTimeTest, ParseInADaylightSavingZone)
{
    ScopedZone eastern(EasternZone);
    CVeskTime t;
    ASSERT_TRUE(t.Parse("7/1/2006 12:00:00 PM"));
    EXPECT_EQ(t.Seconds, 1151769600); // 16:00 UTC
    ASSERT_TRUE(t.Parse("1/1/2006 12:00:00 PM"));
    EXPECT_EQ(t.Seconds, 1136134800); // 17:00 UTC
    EXPECT_EQ(t.AsText(), std::string("1/1/2006 12:00:00 PM\0", 21));
    EXPECT_EQ(CVeskTime(1151769600).AsText(), std::string("7/1/2006 12:00:00 PM\0", 21));
}

TEST_F(VeskTimeTest, TextFormsEndInANul)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {1151003109, "6/22/2006 7:05:09 PM"},
        {1167523200, "12/31/2006 12:00:00 AM"},
        {1167566400, "12/31/2006 12:00:00 PM"},
        {1167566399, "12/31/2006 11:59:59 AM"},
        {0, "1/1/1970 12:00:00 AM"},
        {2147483648, "1/19/2038 3:14:08 AM"},
    };
    for (const auto& [seconds, text] : cases)
    {
        const CVeskTime t(seconds, 999);
        const std::string expected = std::string(text) + '\0';
        EXPECT_EQ(t.AsText(), expected);
        EXPECT_EQ(t.AsText().size(), std::strlen(text) + 1);
        EXPECT_EQ(t.DateAsText() + " " + t.TimeAsText(), expected);
        CVeskTime back;
        EXPECT_TRUE(back.Parse(t.AsText()));
        EXPECT_EQ(back.Seconds, seconds);
    }
    EXPECT_EQ(CVeskTime(1151003109).TimeAsText(), std::string("7:05:09 PM\0", 11));
    EXPECT_EQ(CVeskTime(1151003109).DateAsText(), "6/22/2006");
}

TEST_F(VeskTimeTest, FormatIsStrftimeOfTheLocalTimeUpTo255Characters)
{
    const CVeskTime t(1151003718);
    EXPECT_EQ(t.Format("%m/%d/%Y %H:%M:%S"), "06/22/2006 19:15:18");
    EXPECT_EQ(t.Format(std::string(255, 'x').c_str()), std::string(255, 'x'));
    EXPECT_EQ(t.Format(std::string(256, 'x').c_str()), "");
    ScopedZone eastern(EasternZone);
    EXPECT_EQ(t.Format("%H:%M %Z"), "15:15 EDT");
}

TEST_F(VeskTimeTest, MillisecondArithmetic)
{
    struct Case
    {
        std::int64_t seconds;
        std::uint16_t ms;
        std::int64_t add;
        std::int64_t wantSeconds;
        std::uint16_t wantMs;
    };
    const Case cases[] = {
        {100, 600, 1500, 102, 100},     {100, 0, 0, 100, 0},
        {100, 999, 1, 101, 0},          {100, 400, 599, 100, 999},
        {100, 500, 3600000, 3700, 500}, {4102444800, 1, 999, 4102444801, 0}, // 2100
    };
    for (const Case& c : cases)
    {
        const CVeskTime start(c.seconds, c.ms);
        const CVeskTime sum = start.AddMilliseconds(c.add);
        EXPECT_EQ(sum, CVeskTime(c.wantSeconds, c.wantMs)) << c.seconds << "+" << c.add;
        EXPECT_EQ(sum.MillisecondsSince(start), c.add);
        EXPECT_EQ(start.MillisecondsSince(sum), -c.add);
        CVeskTime inPlace = start;
        EXPECT_EQ(&inPlace.AddMillisecondsInPlace(c.add), &inPlace);
        EXPECT_EQ(inPlace, sum);
    }
    EXPECT_EQ(CVeskTime(10, 600).AddSeconds(5), CVeskTime(15, 600));
    EXPECT_EQ(CVeskTime(5000000000, 0).MillisecondsSince(CVeskTime(0, 1)), 4999999999999);
}

TEST_F(VeskTimeTest, OrderingComparesSecondsThenMilliseconds)
{
    const CVeskTime a(10, 999), b(11, 0), c(11, 1);
    EXPECT_TRUE(a < b && b < c && !(b < b));
    EXPECT_TRUE(c > b && !(b > c) && !(b > b));
    EXPECT_TRUE(b >= b && c >= b && !(a >= b));
    EXPECT_TRUE(b <= b && a <= b && !(c <= b));
    EXPECT_TRUE(b == CVeskTime(11, 0) && !(b == c) && b != c);
    EXPECT_EQ(CVeskTime(), CVeskTime(0, 0));
}

TEST_F(VeskTimeTest, NowComesFromTheClockSeam)
{
    const std::time_t before = std::time(nullptr);
    const CVeskTime now = CVeskTime::Now();
    EXPECT_GE(now.Seconds, before);
    EXPECT_LE(now.Seconds, std::time(nullptr));
    EXPECT_LT(now.Milliseconds, 1000);

    CVeskTime::SetClock([] { return CVeskTime(1151003718, 250); });
    EXPECT_EQ(CVeskTime::Now(), CVeskTime(1151003718, 250));
    CVeskTime::SetClock(nullptr);
    EXPECT_GE(CVeskTime::Now().Seconds, before);
}

// Every 20 minutes of 2026 (each change of offset of these zones included)
// and random times up to 2100, in zones with daylight time, half-hour and
// 45-minute offsets, a half-hour daylight shift and leap seconds: the
// snapshot gives what the C library gives.
TEST_F(VeskTimeTest, SnapshotConvertsAsTheCLibraryDoes)
{
    std::vector<std::int64_t> samples;
    for (std::int64_t t = 1767225600; t < 1798761600; t += 1200)
        samples.push_back(t);
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i)
        samples.push_back(static_cast<std::int64_t>(random() % 4102444800));

    for (const char* zone : {"UTC", EasternZone, "America/Denver", "Asia/Kathmandu",
                             "Australia/Lord_Howe", "right/Europe/London"})
    {
        SCOPED_TRACE(zone);
        const ScopedZone scoped(zone);
        std::vector<std::string> texts;
        for (const std::int64_t t : samples)
            texts.push_back(CVeskTime(t).AsText());

        const CTimeZoneSnapshot snapshot;
        for (std::size_t i = 0; i < samples.size(); ++i)
        {
            ASSERT_EQ(texts[i], CVeskTime(samples[i]).AsText()) << samples[i];
            // The C library's answer first, so that for an hour that occurs
            // twice it starts from the same guess as a fallback inside.
            std::tm local{};
            const std::time_t t = static_cast<std::time_t>(samples[i]);
            ASSERT_NE(nullptr, ::localtime_r(&t, &local));
            local.tm_isdst = -1;
            const std::time_t expected = std::mktime(&local);
            CVeskTime parsed;
            ASSERT_TRUE(parsed.Parse(texts[i])) << texts[i];
            ASSERT_EQ(static_cast<std::int64_t>(expected), parsed.Seconds) << texts[i];
        }
    }
}

// A laptop flown from Boston to Denver: the next snapshot reads the new zone,
// and nothing is left of the old one once the snapshots are gone.
TEST_F(VeskTimeTest, NextSnapshotFollowsAChangedZone)
{
    const ScopedZone boston("America/New_York");
    const std::string noon = "1/15/2026 12:00:00 PM";
    CVeskTime t;
    {
        const CTimeZoneSnapshot snapshot;
        ASSERT_TRUE(t.Parse(noon));
        EXPECT_EQ(t.Seconds, 1768496400); // 17:00 UTC
        EXPECT_EQ(CVeskTime(1768496400).AsText(), noon + '\0');
    }
    ScopedZone::Set("America/Denver");
    {
        const CTimeZoneSnapshot snapshot;
        ASSERT_TRUE(t.Parse(noon));
        EXPECT_EQ(t.Seconds, 1768503600); // 19:00 UTC
        EXPECT_EQ(CVeskTime(1768503600).AsText(), noon + '\0');
        {
            const CTimeZoneSnapshot inner;
            EXPECT_EQ(CTimeZoneSnapshot::Current(), &inner);
        }
        EXPECT_EQ(CTimeZoneSnapshot::Current(), &snapshot);
    }
    EXPECT_EQ(CTimeZoneSnapshot::Current(), nullptr);
}
