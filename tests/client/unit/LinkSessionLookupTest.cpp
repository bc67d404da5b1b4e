#include "CClientTestApp.h"
#include "CFakeEngine.h"

#include "links/CLinkSessionLookup.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vesk::test
{
namespace
{
using vesk::client::CLinkSessionLookup;
using vesk::common::CInternetRequest;
using Answer = CLinkSessionLookup::SAnswer;

class LinkSessionLookupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CClientTestApp::Ensure();
        CFakeEngine::Get().ClearCalls();
        lookup = std::make_unique<CLinkSessionLookup>(&CFakeEngine::Access);
        QObject::connect(lookup.get(), &CLinkSessionLookup::Answered,
                         [this](const Answer& answer) { answers.push_back(answer); });
    }
    void TearDown() override
    {
        CFakeEngine::Get().HoldSessions(false);
        CFakeEngine::Get().SetSessionThrows(false);
        QThreadPool::globalInstance()->waitForDone();
    }
    int Exchanges() const { return CFakeEngine::Get().Count("GetInternetRequestURLWithSessionID"); }

    std::unique_ptr<CLinkSessionLookup> lookup;
    std::vector<Answer> answers;
};

TEST_F(LinkSessionLookupTest, APendingLinkStartsNoSecondExchangeAndEachLinkIsAnsweredOnce)
{
    const struct
    {
        CInternetRequest::type type;
        const char* url;
        const char* address;
    } links[] = {
        {CInternetRequest::HEADLINE_LINK, "https://www.example.com/h?x=1",
         "https://www.example.com/h?x=1&disc=S1"},
        {CInternetRequest::HEADLINE_LINK, "https://www.example.com/g?y=2",
         "https://www.example.com/g?y=2&disc=S1"},
        {CInternetRequest::TELL_A_FRIEND, "", "https://www.example.com/link/10?a=1&disc=S1"},
        {CInternetRequest::UPDATE_REGISTRATION, "", "https://www.example.com/link/11?a=1&disc=S1"},
    };
    CFakeEngine::Get().HoldSessions(true);
    for (const auto& link : links)
        EXPECT_TRUE(lookup->Start(link.type, QString::fromLatin1(link.url))) << link.url;
    for (const auto& link : links)
    {
        SCOPED_TRACE(link.url);
        EXPECT_TRUE(lookup->IsPending(link.type, QString::fromLatin1(link.url)));
        EXPECT_FALSE(lookup->Start(link.type, QString::fromLatin1(link.url)));
    }
    CFakeEngine::Get().HoldSessions(false);
    ASSERT_TRUE(CClientTestApp::WaitUntil([&] { return answers.size() == std::size(links); }));
    CClientTestApp::WaitUntil([] { return false; }, 200);
    EXPECT_EQ(answers.size(), std::size(links));
    EXPECT_EQ(Exchanges(), static_cast<int>(std::size(links)));
    for (const auto& link : links)
    {
        SCOPED_TRACE(link.url);
        const QString url = QString::fromLatin1(link.url);
        const auto answer =
            std::find_if(answers.begin(), answers.end(),
                         [&](const Answer& a) { return a.type == link.type && a.url == url; });
        ASSERT_NE(answer, answers.end());
        EXPECT_EQ(answer->address.toStdString(), link.address);
        EXPECT_FALSE(answer->error);
        EXPECT_FALSE(lookup->IsPending(link.type, url));
    }
    // Once answered, the same link is asked for again.
    EXPECT_TRUE(lookup->Start(CInternetRequest::TELL_A_FRIEND));
    EXPECT_TRUE(CClientTestApp::WaitUntil([&] { return answers.size() == std::size(links) + 1; }));
}

TEST_F(LinkSessionLookupTest, WhatTheEngineThrowsComesBackWithTheAnswer)
{
    CFakeEngine::Get().SetSessionThrows(true);
    ASSERT_TRUE(lookup->Start(CInternetRequest::UPDATE_REGISTRATION));
    ASSERT_TRUE(CClientTestApp::WaitUntil([&] { return !answers.empty(); }));
    EXPECT_TRUE(answers[0].address.isEmpty());
    ASSERT_TRUE(answers[0].error);
    EXPECT_THROW(std::rethrow_exception(answers[0].error), std::runtime_error);
    EXPECT_FALSE(lookup->IsPending(CInternetRequest::UPDATE_REGISTRATION));
}

TEST_F(LinkSessionLookupTest, DestroyedWhileAnExchangeStallsItDoesNotWaitAndDropsTheAnswer)
{
    CFakeEngine::Get().HoldSessions(true);
    ASSERT_TRUE(lookup->Start(CInternetRequest::TELL_A_FRIEND));
    ASSERT_TRUE(CClientTestApp::WaitUntil([&] { return Exchanges() == 1; }));
    // Ends the stall, should the destructor wait for it, long after one that
    // does not wait has returned.
    std::mutex mutex;
    std::condition_variable cv;
    bool destroyed = false;
    std::atomic<bool> released{false};
    std::thread watchdog(
        [&]
        {
            std::unique_lock lock(mutex);
            if (cv.wait_for(lock, std::chrono::seconds(10), [&] { return destroyed; }))
                return;
            released = true;
            CFakeEngine::Get().HoldSessions(false);
        });
    lookup.reset();
    EXPECT_FALSE(released.load());
    {
        std::lock_guard lock(mutex);
        destroyed = true;
    }
    cv.notify_all();
    watchdog.join();
    CFakeEngine::Get().HoldSessions(false);
    QThreadPool::globalInstance()->waitForDone();
    CClientTestApp::ProcessEvents();
    EXPECT_TRUE(answers.empty());
}

} // namespace
} // namespace vesk::test
