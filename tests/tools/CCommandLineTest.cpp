// The program's command line and the key=value reading it shares with the
// administration interface.

#include "alert-service/CCommandLine.h"
#include "alert-service/CFormData.h"

#include <gmock/gmock.h>

namespace vesk::test
{
namespace
{
using service::CCommandLine;
using service::CFormData;
using ::testing::ElementsAre;
using ::testing::Pair;

TEST(FormDataTest, KeepsOrderAndDecodesOnlyWhenAsked)
{
    const std::string text = "b=1+2&a=%41%zz&&flag&b=second&c=";
    EXPECT_THAT(CFormData::Parse(text, false).Pairs(),
                ElementsAre(Pair("b", "1+2"), Pair("a", "%41%zz"), Pair("flag", ""),
                            Pair("b", "second"), Pair("c", "")));
    const CFormData decoded = CFormData::Parse(text, true);
    EXPECT_THAT(decoded.Pairs(), ElementsAre(Pair("b", "1 2"), Pair("a", "A%zz"), Pair("flag", ""),
                                             Pair("b", "second"), Pair("c", "")));
    EXPECT_EQ("1 2", decoded.Get("b")) << "the first of a repeated key";
    EXPECT_EQ("", decoded.Get("missing"));
    EXPECT_EQ("a%20b%26c%3D%C3%A9-._~", CFormData::Encode("a b&c=\xC3\xA9-._~"));
}

TEST(CommandLineTest, ReadsServeOptions)
{
    const CCommandLine line = CCommandLine::Parse(
        {"--port", "8443", "--port-file", "p", "--cert", "c.pem", "--key", "k.pem", "--write-ca",
         "ca.pem", "--catalogue", "cat.txt", "--state", "s.txt", "--fault", "mode=maintenance",
         "--fault", "mode=empty-body&times=2"});
    EXPECT_EQ(CCommandLine::EMode::Serve, line.mode);
    EXPECT_EQ(8443, line.port);
    EXPECT_EQ("p", line.portFile);
    EXPECT_EQ("c.pem", line.options.certificatePath);
    EXPECT_EQ("k.pem", line.options.keyPath);
    EXPECT_EQ("ca.pem", line.options.writeCaPath);
    EXPECT_EQ("cat.txt", line.options.cataloguePath);
    EXPECT_EQ("s.txt", line.options.statePath);
    EXPECT_THAT(line.options.faults, ElementsAre("mode=maintenance", "mode=empty-body&times=2"));

    const CCommandLine defaults = CCommandLine::Parse({});
    EXPECT_EQ(0, defaults.port);
    EXPECT_EQ(CCommandLine::DefaultCatalogue(), defaults.options.cataloguePath);
    EXPECT_EQ("", CCommandLine::Parse({"--no-catalogue"}).options.cataloguePath);
    EXPECT_EQ(CCommandLine::EMode::Help, CCommandLine::Parse({"--help"}).mode);
}

TEST(CommandLineTest, ReadsAdminCommands)
{
    const CCommandLine push = CCommandLine::Parse(
        {"admin", "--url", "https://127.0.0.1:9", "--ca", "ca.pem", "push", "new.txt"});
    EXPECT_EQ(CCommandLine::EMode::Admin, push.mode);
    EXPECT_EQ("https://127.0.0.1:9", push.url);
    EXPECT_EQ("ca.pem", push.caPath);
    EXPECT_EQ("push", push.command);
    EXPECT_EQ("new.txt", push.argument);
    EXPECT_EQ("", CCommandLine::Parse({"admin", "--url", "https://h:1", "requests"}).argument);
}

TEST(CommandLineTest, RefusesWhatItCannotUse)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--port"},
        {"--port", "65536"},
        {"--port", "12ab"},
        {"--colour"},
        {"--key", "k.pem"},
        {"--fault", "mode=flood"},
        {"admin", "requests"},
        {"admin", "--url", "https://h:1"},
        {"admin", "--url", "https://h:1", "dance"},
        {"admin", "--url", "https://h:1", "push"},
        {"admin", "--url", "https://h:1", "fault", "mode=flood"},
        {"admin", "--port-file", "/nonexistent/port", "requests"},
    };
    for (const std::vector<std::string>& arguments : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_THROW(CCommandLine::Parse(arguments), std::invalid_argument);
    }
}

} // namespace
} // namespace vesk::test
