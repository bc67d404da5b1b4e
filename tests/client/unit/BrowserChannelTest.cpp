#include "CBrowserChannel.h"

#include <gtest/gtest.h>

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
} // namespace vesk::test
