#include "CBrowserChannel.h"
#include "CPlatformOptions.h"
#include "CRestartBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace vesk::test
{
namespace
{
using vesk::client::CBrowserChannel;
using vesk::client::CBrowserMessage;

QList<CBrowserMessage> Sample()
{
    return {
        {CBrowserMessage::Start, {"4194318", "480", "270", "/opt/vesk/Images"}},
        {CBrowserMessage::Load, {QByteArray("<p>a\0b</p>", 10)}},
        {CBrowserMessage::FocusTaken, {}},
        {CBrowserMessage::FormSubmit, {"", "post", QByteArray(70000, 'x')}},
    };
}

void ExpectSame(const QList<CBrowserMessage>& got, const QList<CBrowserMessage>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].fields, want[i].fields) << i;
    }
}

TEST(BrowserChannel, MessagesComeThroughWholeHoweverTheBytesArrive)
{
    QByteArray stream;
    for (const CBrowserMessage& message : Sample())
        stream += CBrowserChannel::Encode(message);
    for (const int chunk : {1, 3, 7, 4096, static_cast<int>(stream.size())})
    {
        SCOPED_TRACE(chunk);
        QByteArray buffer;
        QList<CBrowserMessage> got;
        for (qsizetype at = 0; at < stream.size(); at += chunk)
        {
            buffer += stream.mid(at, chunk);
            ASSERT_TRUE(CBrowserChannel::Decode(buffer, got));
        }
        EXPECT_TRUE(buffer.isEmpty());
        ExpectSame(got, Sample());
    }
}

TEST(BrowserChannel, MalformedFramesAreRefusedAfterTheGoodOnesBeforeThem)
{
    const QByteArray good = CBrowserChannel::Encode({CBrowserMessage::Ping, {"7"}});
    const struct
    {
        const char* what;
        QByteArray frame;
    } cases[] = {
        {"empty frame", QByteArray("\0\0\0\0", 4)},
        {"frame over the limit", QByteArray("\x7f\xff\xff\xff", 4)},
        {"field longer than its frame", QByteArray("\0\0\0\x06\x01\0\0\0\x09x", 10)},
        {"field length cut short", QByteArray("\0\0\0\x03\x01\0\0", 7)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QByteArray buffer = good + c.frame;
        QList<CBrowserMessage> got;
        EXPECT_FALSE(CBrowserChannel::Decode(buffer, got));
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].Field(0), "7");
    }
}

} // namespace
TEST(RestartBudget, AllowsAFewRestartsWithinAWhileThenAgainOnceTheyAgeOut)
{
    using namespace std::chrono_literals;
    vesk::client::CRestartBudget budget(3, 60s);
    const auto start = vesk::client::CRestartBudget::Clock::time_point{} + 1h;
    EXPECT_TRUE(budget.Take(start));
    EXPECT_TRUE(budget.Take(start + 1s));
    EXPECT_TRUE(budget.Take(start + 2s));
    EXPECT_FALSE(budget.Take(start + 3s));
    EXPECT_FALSE(budget.Take(start + 59s));
    // The first restart is a minute old: one more may go.
    EXPECT_TRUE(budget.Take(start + 60s));
    EXPECT_FALSE(budget.Take(start + 60s));
    EXPECT_TRUE(budget.Take(start + 10min));
}

TEST(PlatformOptions, QtsWindowSystemOptionsAreTakenForTheHelper)
{
    struct Case
    {
        std::vector<const char*> argv;
        QStringList helper;
    } cases[] = {
        {{"vesk"}, {}},
        {{"vesk", "--hidden", "-platform", "xcb", "-display", ":3"},
         {"-platform", "xcb", "-display", ":3"}},
        {{"vesk", "--display", ":4", "--lang", "de"}, {"-display", ":4"}},
        {{"vesk", "-platformtheme", "gtk3", "-style", "fusion"}, {"-platformtheme", "gtk3"}},
        // Without a value, or after the options' end: not an option.
        {{"vesk", "-display"}, {}},
        {{"vesk", "--", "-display", ":5"}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<char*> argv;
        for (const char* a : c.argv)
            argv.push_back(const_cast<char*>(a));
        vesk::client::CPlatformOptions::Capture(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(vesk::client::CPlatformOptions::Arguments(), c.helper) << c.argv.size();
    }
    EXPECT_EQ(vesk::client::CPlatformOptions::Value("display"), QString());
}

} // namespace vesk::test
