#include "CClientTestApp.h"
#include "desktop/CPlatformOptions.h"
#include "page/CBrowserChannel.h"
#include "page/CRestartBudget.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <utility>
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

// A message as the other end writes it.
QByteArray Frame(const CBrowserMessage& message)
{
    QByteArray body;
    QDataStream fields(&body, QIODevice::WriteOnly);
    fields << message.kind;
    for (const QByteArray& field : message.fields)
        fields << field;
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << body;
    return frame;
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

// A channel on one end of a socket pair, what it received, and the other
// end's descriptor to write raw bytes into.
struct CChannelEnd
{
    CChannelEnd()
    {
        CClientTestApp::Ensure();
        int pair[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        peer = pair[1];
        EXPECT_TRUE(channel.Open(pair[0]));
        QObject::connect(&channel, &CBrowserChannel::Received,
                         [this](const CBrowserMessage& message) { got.append(message); });
        QObject::connect(&channel, &CBrowserChannel::Closed, [this] { closed = true; });
    }
    ~CChannelEnd()
    {
        if (peer >= 0)
            ::close(peer);
    }
    CChannelEnd(const CChannelEnd&) = delete;
    CChannelEnd& operator=(const CChannelEnd&) = delete;

    void Write(const QByteArray& bytes) const
    {
        ASSERT_EQ(::write(peer, bytes.constData(), static_cast<size_t>(bytes.size())),
                  bytes.size());
    }

    // Fills bytes from the other end once the channel has sent that many.
    bool Read(QByteArray& bytes) const
    {
        return ::recv(peer, bytes.data(), static_cast<size_t>(bytes.size()),
                      MSG_DONTWAIT | MSG_PEEK) == bytes.size() &&
               ::recv(peer, bytes.data(), static_cast<size_t>(bytes.size()), 0) == bytes.size();
    }

    CBrowserChannel channel;
    QList<CBrowserMessage> got;
    bool closed = false;
    int peer = -1;
};

TEST(BrowserChannel, MessagesComeThroughWholeHoweverTheBytesArrive)
{
    QByteArray stream;
    for (const CBrowserMessage& message : Sample())
        stream += Frame(message);
    for (const int chunk : {1, 3, 7, 4096, static_cast<int>(stream.size())})
    {
        SCOPED_TRACE(chunk);
        CChannelEnd end;
        for (qsizetype at = 0; at < stream.size(); at += chunk)
        {
            end.Write(stream.mid(at, chunk));
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(
            CClientTestApp::WaitUntil([&] { return end.got.size() == Sample().size(); }, 5000));
        ExpectSame(end.got, Sample());
        EXPECT_FALSE(end.closed);
        // A channel still sends after it has waited for the rest of a message.
        end.Write(QByteArray("\0\0", 2));
        QCoreApplication::processEvents();
        end.channel.Send(CBrowserMessage::Pong, {"9"});
        const QByteArray want = Frame({CBrowserMessage::Pong, {"9"}});
        QByteArray sent(want.size(), '\0');
        EXPECT_TRUE(CClientTestApp::WaitUntil([&] { return end.Read(sent); }, 5000));
        EXPECT_EQ(sent, want);
    }
    // And what one channel sends, the other receives.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    CBrowserChannel sender;
    CBrowserChannel receiver;
    ASSERT_TRUE(sender.Open(pair[0]));
    ASSERT_TRUE(receiver.Open(pair[1]));
    QList<CBrowserMessage> got;
    QObject::connect(&receiver, &CBrowserChannel::Received,
                     [&](const CBrowserMessage& message) { got.append(message); });
    for (const CBrowserMessage& message : Sample())
        sender.Send(message.kind, message.fields);
    EXPECT_TRUE(CClientTestApp::WaitUntil([&] { return got.size() == Sample().size(); }, 5000));
    ExpectSame(got, Sample());
}

TEST(BrowserChannel, MalformedMessagesAndAPeerThatGoesCloseItAfterTheGoodOnesBeforeThem)
{
    const QByteArray good = Frame({CBrowserMessage::Ping, {"7"}});
    const struct
    {
        const char* what;
        QByteArray frame;
    } cases[] = {
        {"empty frame", QByteArray("\0\0\0\0", 4)},
        {"frame over the limit", QByteArray("\x7f\xff\xff\xff", 4)},
        {"field longer than its frame", QByteArray("\0\0\0\x06\x01\0\0\0\x09x", 10)},
        {"field length cut short", QByteArray("\0\0\0\x03\x01\0\0", 7)},
        {"peer gone in a frame", QByteArray("\0\0\0\x09\x01", 5)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CChannelEnd end;
        end.Write(good + c.frame);
        if (std::string_view(c.what).starts_with("peer gone"))
            ::close(std::exchange(end.peer, -1));
        EXPECT_TRUE(CClientTestApp::WaitUntil([&] { return end.closed; }, 5000));
        ASSERT_EQ(end.got.size(), 1);
        EXPECT_EQ(end.got[0].Field(0), "7");
        EXPECT_FALSE(end.channel.IsOpen());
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
