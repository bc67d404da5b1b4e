// Headline refresh of a registered installation: polls bring headlines from
// the reference service, the refresh thread judges them against what is
// shown and keeps the new-message and headline-error states.
#include "CServiceFixture.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

using testing::HasSubstr;
using testing::Not;
using vesk::common::CEngineTestPeer;
using vesk::common::CFileSystem;
using namespace vesk::test;

namespace
{
using Names = std::vector<std::string>;

class EngineRefreshTest : public CServiceFixture
{
protected:
    void SetUp() override
    {
        CServiceFixture::SetUp();
        EnrollDirectly();
    }

    // Starts and waits for the first poll to have been refreshed.
    void Start()
    {
        Engine().StartEngine(&m_client);
        ASSERT_TRUE(Eventually([&] { return Requests("getMessages") == 1; }));
        SettleAndMark();
    }

    // Waits until the last poll or refresh has made all its callbacks, then
    // marks.
    void SettleAndMark()
    {
        ASSERT_TRUE(EngineSettled());
        m_mark = m_client.Count();
    }

    // A refresh alone, as the one-minute timer runs it.
    Names Refresh(std::size_t callbacks)
    {
        CEngineTestPeer::WakeHeadlineRefresh();
        EXPECT_TRUE(m_client.WaitForCount(m_mark + callbacks));
        EXPECT_TRUE(EngineSettled());
        const Names names = m_client.NamesFrom(m_mark);
        m_mark = m_client.Count();
        return names;
    }
};

TEST_F(EngineRefreshTest, NewHeadlinesAreAnnouncedAndStayNewUntilCleared)
{
    Start();
    // Nothing on the service: the poll and its refresh show the normal state.
    EXPECT_EQ(PollAndCollect(2), (Names{"Normal", "Normal"}));

    Push("N1", "Double miles this week");
    EXPECT_EQ(PollAndCollect(3), (Names{"Normal", "NewMessage", "HeadlineChange(new)"}));
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Double miles this week"));
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("new_message_designator.gif"));

    // Nothing new since: no change callback, and the state stays "new".
    EXPECT_EQ(PollAndCollect(2), (Names{"NewMessage", "NewMessage"}));

    Engine().ClearNewMessageState();
    ASSERT_TRUE(m_client.WaitForCount(m_mark + 1));
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(m_client.NamesFrom(m_mark), (Names{"Normal"}));
    m_mark = m_client.Count();
    EXPECT_EQ(PollAndCollect(2), (Names{"Normal", "Normal"}));

    // A second headline: new again, both shown.
    Push("N2", "Lounge access upgrade");
    EXPECT_EQ(PollAndCollect(3), (Names{"Normal", "NewMessage", "HeadlineChange(new)"}));
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Double miles this week"));
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Lounge access upgrade"));
}

TEST_F(EngineRefreshTest, AgeingHeadlinesChangeThePageAndTheLastOneGoingClearsNew)
{
    CShiftedClock clock;
    Push("A1", "Short offer", 600, 1800);
    Push("A2", "Long offer", 600, 7200);
    Start();
    ASSERT_EQ(CEngineTestPeer::DisplayableCount(), 2u);
    EXPECT_TRUE(CEngineTestPeer::IsNewMessage());

    // Past the new period of both: changed, not new; the state stays "new"
    // until the user looks.
    clock.Advance(900);
    EXPECT_EQ(Refresh(2), (Names{"NewMessage", "HeadlineChange(old)"}));
    EXPECT_THAT(Engine().GetHTML(), Not(HasSubstr("new_message_designator.gif")));

    // The short one is gone.
    clock.Advance(1200);
    EXPECT_EQ(Refresh(2), (Names{"NewMessage", "HeadlineChange(old)"}));
    EXPECT_THAT(Engine().GetHTML(), Not(HasSubstr("Short offer")));
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Long offer"));

    // All gone: the new-message state clears though nobody cleared it.
    clock.Advance(6000);
    EXPECT_EQ(Refresh(2), (Names{"Normal", "HeadlineChange(old)"}));
    EXPECT_FALSE(CEngineTestPeer::IsNewMessage());
    EXPECT_THAT(Engine().GetHTML(),
                HasSubstr("No messages to display - stay tuned for new messages"));

    // Nothing left to change.
    EXPECT_EQ(Refresh(1), (Names{"Normal"}));
}

// The headlines file keeps local times. A laptop flown from Boston to Denver
// (TZ changes, nobody tells the library) reads the same texts two hours
// later at the next refresh: a headline that has just started is not due
// there yet, and shows again once the zone is Boston's again.
TEST_F(EngineRefreshTest, TheNextRefreshFollowsAChangedTimeZone)
{
    const char* const old = std::getenv("TZ");
    const std::string previous = old != nullptr ? old : "";
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    Push("W1", "Fly west", 3600, 7200);
    Start();
    ASSERT_EQ(CEngineTestPeer::DisplayableCount(), 1u);

    ::setenv("TZ", "America/Denver", 1);
    EXPECT_EQ(Refresh(2), (Names{"Normal", "HeadlineChange(old)"}));
    EXPECT_EQ(CEngineTestPeer::DisplayableCount(), 0u);
    EXPECT_THAT(Engine().GetHTML(), Not(HasSubstr("Fly west")));

    ::setenv("TZ", "America/New_York", 1);
    EXPECT_EQ(Refresh(2), (Names{"NewMessage", "HeadlineChange(new)"}));
    EXPECT_THAT(Engine().GetHTML(), HasSubstr("Fly west"));

    if (old != nullptr)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

int FailHeadlinesRead(CFileSystem::Operation operation, const char* path)
{
    const std::string name = path;
    const bool headlines =
        name.size() >= 14 && name.compare(name.size() - 14, 14, "/Headlines.dat") == 0;
    return headlines && operation == CFileSystem::Operation::Open ? EACCES : 0;
}

TEST_F(EngineRefreshTest, AFailedRefreshShowsTheHeadlineErrorUntilOneSucceeds)
{
    Push("E1", "Still here");
    Start();
    const std::string page = Engine().GetHTML();
    ASSERT_THAT(page, HasSubstr("Still here"));

    CFileSystem::SetFaultHook(&FailHeadlinesRead);
    EXPECT_EQ(Refresh(1), (Names{"HeadlineError"}));
    EXPECT_EQ(Engine().GetHTML(), page);
    EXPECT_THAT(ReadLog(), HasSubstr("Error <vesk::common::CEngine::HeadlineRefreshThreadProc()>: "
                                     "CEngine::HeadlineRefreshThreadProc() failed while "
                                     "refreshing headlines.\n"));
    // It takes precedence over the communication error.
    Fault("mode=http-status&code=500&action=getMessages&times=1");
    Engine().PollServer();
    ASSERT_TRUE(m_client.WaitForCount(m_mark + 1));
    ASSERT_TRUE(EngineSettled());
    EXPECT_EQ(m_client.NamesFrom(m_mark), (Names{"HeadlineError"}));
    m_mark = m_client.Count();

    CFileSystem::SetFaultHook(nullptr);
    EXPECT_EQ(Refresh(1), (Names{"CommError"}));
    EXPECT_EQ(PollAndCollect(2), (Names{"NewMessage", "NewMessage"}));
    EXPECT_EQ(Engine().GetHTML(), page);
}
} // namespace
