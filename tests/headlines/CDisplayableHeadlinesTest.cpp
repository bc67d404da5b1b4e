#include "HeadlineTestSupport.h"

#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "headlines/CDisplayableHeadlines.h"
#include "headlines/CHeadlines.h"
#include "support/CScopedZone.h"
#include "support/CTestEnvironment.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <random>
#include <vector>

namespace
{
using vesk::common::CConfiguration;
using vesk::common::CDisplayableHeadlines;
using vesk::common::CFileSystem;
using vesk::common::CHeadline;
using vesk::common::CHeadlines;
using vesk::common::CVeskTime;
using vesk::test::BaseTime;
using vesk::test::CTestClock;
using vesk::test::CTestEnvironment;
using vesk::test::MakeHeadline;
using vesk::test::SHeadlineFields;

// Writes the headlines file with one headline per entry, in order.
void WriteHeadlinesFile(const std::vector<SHeadlineFields>& specs)
{
    CHeadlines headlines;
    for (const SHeadlineFields& spec : specs)
        headlines.Append(MakeHeadline(spec));
    headlines.Save();
}

// What the page shows of each headline, in list order.
std::vector<std::string> Shown(const CHeadlines& headlines)
{
    std::vector<std::string> shown;
    for (const auto& h : headlines)
        shown.push_back(h->GetID() + ":" + std::string(h->GetDisplayText()));
    return shown;
}

SHeadlineFields Spec(const std::string& id, std::int64_t activatedSecondsAgo, bool featured = false)
{
    SHeadlineFields spec;
    spec.id = id;
    spec.activationText = "text " + id;
    spec.activationNew = BaseTime().AddSeconds(-activatedSecondsAgo);
    spec.activationOld = BaseTime().AddSeconds(60);
    spec.featureWhenActive = featured;
    return spec;
}

class DisplayableHeadlinesTest : public testing::Test
{
protected:
    void SetUp() override { CTestClock::Set(BaseTime()); }
    void TearDown() override { CTestClock::Reset(); }

    void ExpectFlags(bool isNew, bool changed)
    {
        EXPECT_EQ(m_headlines.HasNewHeadlines(), isNew);
        EXPECT_EQ(m_headlines.HasChangedHeadlines(), changed);
    }

    CDisplayableHeadlines m_headlines;
};

TEST_F(DisplayableHeadlinesTest, DisplayOrder)
{
    SHeadlineFields expiredFeatured = Spec("expired-featured", 9000);
    expiredFeatured.activationOld = BaseTime().AddSeconds(-8000);
    expiredFeatured.expiration = BaseTime().AddSeconds(-10);
    expiredFeatured.expirationText = "follow-up";
    expiredFeatured.featureWhenExpired = true;
    SHeadlineFields tieFirst = Spec("tie", 100);
    tieFirst.activationText = "first in file";
    SHeadlineFields tieSecond = Spec("tie", 100);
    tieSecond.activationText = "second in file";
    WriteHeadlinesFile({Spec("recent", 1), tieFirst, Spec("a-low-id", 100), Spec("zz", 100),
                        Spec("old-featured", 86000, true), tieSecond, Spec("new-featured", 5, true),
                        expiredFeatured});

    m_headlines.Refresh();
    EXPECT_EQ(Shown(m_headlines), (std::vector<std::string>{
                                      "new-featured:text new-featured",
                                      "expired-featured:follow-up",
                                      "old-featured:text old-featured",
                                      "recent:text recent",
                                      "zz:text zz",
                                      "tie:first in file",
                                      "tie:second in file",
                                      "a-low-id:text a-low-id",
                                  }));
    // Lookups give the first of the sorted list.
    EXPECT_EQ(m_headlines.GetHeadline("tie")->GetDisplayText(), "first in file");
}

TEST_F(DisplayableHeadlinesTest, FirstRefreshFindsEverythingNewThenNothing)
{
    ExpectFlags(false, false);
    WriteHeadlinesFile({Spec("A", 10), Spec("B", 20)});
    m_headlines.Load();
    EXPECT_TRUE(m_headlines.empty());

    m_headlines.Refresh();
    ExpectFlags(true, true);
    EXPECT_EQ(m_headlines.size(), 2u);
    // What a notification names: the new ones in display order.
    EXPECT_EQ(m_headlines.GetNewHeadlineTexts(), (std::vector<std::string>{"text A", "text B"}));

    CTestClock::Advance(1000);
    m_headlines.Refresh();
    ExpectFlags(false, false);
    EXPECT_TRUE(m_headlines.GetNewHeadlineTexts().empty());
}

TEST_F(DisplayableHeadlinesTest, ChangesBetweenRefreshes)
{
    const struct
    {
        const char* name;
        std::vector<SHeadlineFields> next;
        std::int64_t advanceMilliseconds;
        bool isNew;
        bool changed;
        std::size_t size;
        std::vector<std::string> newTexts;
    } cases[] = {
        // Spec() makes a headline new until 60 s after BaseTime(), which is
        // 250 ms into its second; the file keeps whole seconds.
        {"new period ends", {Spec("A", 10), Spec("B", 20)}, 59750, false, true, 2, {}},
        {"one ms before it ends", {Spec("A", 10), Spec("B", 20)}, 59749, false, false, 2, {}},
        {"removed from the file", {Spec("A", 10)}, 0, false, true, 1, {}},
        {"added", {Spec("A", 10), Spec("B", 20), Spec("C", 1)}, 0, true, true, 3, {"text C"}},
        {"replaced by another ID", {Spec("A", 10), Spec("C", 20)}, 0, true, true, 2, {"text C"}},
        {"nothing changed", {Spec("A", 10), Spec("B", 20)}, 0, false, false, 2, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestClock::Set(BaseTime());
        WriteHeadlinesFile({Spec("A", 10), Spec("B", 20)});
        m_headlines.Refresh();
        CTestClock::Advance(c.advanceMilliseconds);
        WriteHeadlinesFile(c.next);
        m_headlines.Refresh();
        ExpectFlags(c.isNew, c.changed);
        EXPECT_EQ(m_headlines.size(), c.size);
        EXPECT_EQ(m_headlines.GetNewHeadlineTexts(), c.newTexts);
    }
}

TEST_F(DisplayableHeadlinesTest, LookChangesCount)
{
    const std::function<void(SHeadlineFields&)> changes[] = {
        [](SHeadlineFields& s) { s.activationText = "new words"; },
        [](SHeadlineFields& s) { s.activationUrl = "http://www.larkmoor.example/other"; },
        [](SHeadlineFields& s) { s.featureWhenActive = true; },
    };
    for (const auto& change : changes)
    {
        CDisplayableHeadlines headlines;
        WriteHeadlinesFile({Spec("A", 10)});
        headlines.Refresh();
        SHeadlineFields changed = Spec("A", 10);
        change(changed);
        WriteHeadlinesFile({changed});
        headlines.Refresh();
        EXPECT_FALSE(headlines.HasNewHeadlines());
        EXPECT_TRUE(headlines.HasChangedHeadlines());
    }
}

TEST_F(DisplayableHeadlinesTest, DeactivationRemovesTheHeadline)
{
    SHeadlineFields shortLived = Spec("short", 10);
    shortLived.deactivation = BaseTime().AddSeconds(30);
    WriteHeadlinesFile({Spec("A", 10), shortLived});
    m_headlines.Refresh();
    ASSERT_EQ(m_headlines.size(), 2u);

    CTestClock::Set(shortLived.deactivation);
    m_headlines.Refresh();
    ExpectFlags(false, true);
    EXPECT_EQ(Shown(m_headlines), std::vector<std::string>{"A:text A"});
}

TEST_F(DisplayableHeadlinesTest, DuplicateIDsAreComparedThroughTheFirst)
{
    SHeadlineFields same = Spec("D", 10);
    SHeadlineFields different = Spec("D", 10);
    different.activationText = "another look";
    WriteHeadlinesFile({same});
    m_headlines.Refresh();

    WriteHeadlinesFile({same, different});
    m_headlines.Refresh();
    ExpectFlags(false, false);
    EXPECT_EQ(m_headlines.size(), 2u);

    // The previous list now holds both; each is compared with the first on
    // file.
    WriteHeadlinesFile({different, same});
    m_headlines.Refresh();
    ExpectFlags(false, true);
}

TEST_F(DisplayableHeadlinesTest, JudgementSurvivesARestart)
{
    WriteHeadlinesFile({Spec("A", 10), Spec("B", 20)});
    m_headlines.Refresh();
    m_headlines.Save();
    EXPECT_TRUE(std::filesystem::exists(
        CConfiguration::Instance().Paths().GetDisplayableHeadlinesFilename()));

    CDisplayableHeadlines restarted;
    restarted.Load();
    EXPECT_FALSE(restarted.HasNewHeadlines());
    EXPECT_EQ(Shown(restarted), Shown(m_headlines));
    restarted.Refresh();
    EXPECT_FALSE(restarted.HasNewHeadlines());
    EXPECT_FALSE(restarted.HasChangedHeadlines());
}

TEST_F(DisplayableHeadlinesTest, FailedRefreshChangesNothing)
{
    WriteHeadlinesFile({Spec("A", 10), Spec("B", 20)});
    m_headlines.Refresh();
    const auto before = Shown(m_headlines);
    CFileSystem::SetFaultHook([](CFileSystem::Operation operation, const char*)
                              { return operation == CFileSystem::Operation::Open ? EACCES : 0; });
    EXPECT_ANY_THROW(m_headlines.Refresh());
    CFileSystem::SetFaultHook(nullptr);
    EXPECT_EQ(Shown(m_headlines), before);
    ExpectFlags(true, true);
}

TEST_F(DisplayableHeadlinesTest, SwapExchangesListsAndFlags)
{
    WriteHeadlinesFile({Spec("A", 10)});
    m_headlines.Refresh();
    CDisplayableHeadlines other;
    other.swap(m_headlines);
    EXPECT_TRUE(other.HasNewHeadlines());
    EXPECT_EQ(other.GetNewHeadlineTexts(), std::vector<std::string>{"text A"});
    EXPECT_TRUE(other.Contains("A"));
    EXPECT_TRUE(m_headlines.empty());
    ExpectFlags(false, false);
}

// A plain reference refresh: linear lookups and an insertion sort.
struct SReference
{
    std::vector<std::string> shown;
    bool isNew = false;
    bool changed = false;
};

bool ReferenceBefore(const CHeadline* left, const CHeadline* right)
{
    if (left->IsFeatured() && !right->IsFeatured())
        return true;
    if (right->IsFeatured() && !left->IsFeatured())
        return false;
    if (left->GetActivationNewDateTime() > right->GetActivationNewDateTime())
        return true;
    if (left->GetActivationNewDateTime() < right->GetActivationNewDateTime())
        return false;
    return left->GetID() > right->GetID();
}

const CHeadline* LinearFind(const std::list<const CHeadline*>& list, const std::string& id)
{
    for (const CHeadline* h : list)
        if (h->GetID() == id)
            return h;
    return nullptr;
}

SReference ReferenceRefresh(const std::vector<CHeadline>& previous, const CHeadlines& loaded)
{
    std::list<const CHeadline*> before;
    for (const CHeadline& h : previous)
        before.push_back(&h);
    std::list<const CHeadline*> now;
    for (const auto& h : loaded)
        now.push_back(h.get());

    bool changed = false;
    bool removed = false;
    bool isNew = false;
    for (const CHeadline* h : before)
    {
        const CHeadline* match = LinearFind(now, h->GetID());
        if (match == nullptr)
            removed = true;
        else if (!h->DisplaysAs(match))
            changed = true;
    }
    std::list<const CHeadline*> sorted;
    for (const CHeadline* h : now)
    {
        if (LinearFind(before, h->GetID()) == nullptr)
            isNew = true;
        auto at = sorted.begin();
        while (at != sorted.end() && !ReferenceBefore(h, *at))
            ++at;
        sorted.insert(at, h);
    }
    SReference result;
    for (const CHeadline* h : sorted)
        result.shown.push_back(h->GetID() + ":" + std::string(h->GetDisplayText()));
    result.isNew = isNew;
    result.changed = changed || isNew || removed;
    return result;
}

class DisplayableHeadlinesReferenceTest : public DisplayableHeadlinesTest
{
protected:
    // Writes the file, refreshes, and compares with the reference refresh
    // of the same previous list.
    void ExpectReferenceRefresh(const std::vector<SHeadlineFields>& specs)
    {
        WriteHeadlinesFile(specs);
        std::vector<CHeadline> previous;
        for (const auto& h : m_headlines)
            previous.push_back(*h);
        CHeadlines loaded;
        loaded.Load();
        const SReference expected = ReferenceRefresh(previous, loaded);

        m_headlines.Refresh();
        EXPECT_EQ(Shown(m_headlines), expected.shown);
        EXPECT_EQ(m_headlines.HasNewHeadlines(), expected.isNew);
        EXPECT_EQ(m_headlines.HasChangedHeadlines(), expected.changed);
    }
};

TEST_F(DisplayableHeadlinesReferenceTest, MatchesTheInsertionSortOnRandomLists)
{
    std::mt19937 random(20260621);
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        std::vector<SHeadlineFields> specs;
        const int count = static_cast<int>(random() % 300);
        for (int i = 0; i < count; ++i)
        {
            // Few IDs and few times, so that ties and duplicates are common.
            SHeadlineFields spec =
                Spec("id" + std::to_string(random() % 5), random() % 3 * 600, random() % 3 == 0);
            spec.activationText = "text " + std::to_string(i) + (random() % 4 ? "" : "'");
            spec.activationOld = BaseTime().AddSeconds(static_cast<int>(random() % 3) * 40 - 40);
            specs.push_back(spec);
        }
        CTestClock::Advance(random() % 2 * 30000);
        ExpectReferenceRefresh(specs);
    }
}

// A list that mostly stays from one refresh to the next, as in daily use:
// the headlines pair up by position, except around the few that changed
// their look or place, went, came, or took another's ID.
TEST_F(DisplayableHeadlinesReferenceTest, MatchesTheReferenceWhenFewHeadlinesChange)
{
    std::mt19937 random(20261231);
    std::vector<SHeadlineFields> specs;
    for (int i = 0; i < 200; ++i)
        specs.push_back(Spec("u" + std::to_string(i), random() % 50 * 60, random() % 5 == 0));
    int next = 200;
    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE(round);
        for (int edit = static_cast<int>(random() % 4); edit > 0; --edit)
        {
            SHeadlineFields& spec = specs[random() % specs.size()];
            switch (random() % 6)
            {
            case 0:
                spec.activationText += "!";
                break;
            case 1:
                spec.activationNew = spec.activationNew.AddSeconds(-3600);
                break;
            case 2:
                spec.featureWhenActive = !spec.featureWhenActive;
                break;
            case 3:
                specs.erase(specs.begin() + static_cast<std::ptrdiff_t>(&spec - specs.data()));
                break;
            case 4:
                specs.push_back(Spec("u" + std::to_string(next++), random() % 50 * 60));
                break;
            default:
                spec.id = specs[random() % specs.size()].id;
                break;
            }
        }
        ExpectReferenceRefresh(specs);
    }
}

} // namespace

// The file keeps local times. Saved in Boston an hour after activation, the
// headline shows there; once the laptop is in Denver (two hours behind, the
// library not told) the next refresh reads the same text as an hour ahead.
TEST_F(DisplayableHeadlinesTest, RefreshFollowsAChangedTimeZone)
{
    const vesk::test::CScopedZone boston("America/New_York");
    WriteHeadlinesFile({Spec("A", 3600)});
    m_headlines.Refresh();
    EXPECT_EQ(m_headlines.size(), 1u);

    vesk::test::CScopedZone::Set("America/Denver");
    m_headlines.Refresh();
    EXPECT_TRUE(m_headlines.empty());
    ExpectFlags(false, true);

    vesk::test::CScopedZone::Set("America/New_York");
    m_headlines.Refresh();
    EXPECT_EQ(m_headlines.size(), 1u);
}
