#include "MessageTestSupport.h"

#include "protocol/CMessageServiceAgent.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace vesk::test
{
namespace
{
using common::CMessageServiceAgent;

struct PatternCase
{
    const char* messagesFile;
    const char* pattern;
    std::size_t suffixLength;
};

TEST(MessageServiceAgent, UniquePatternKeepsFolderAndExtension)
{
    const PatternCase cases[] = {
        {"/d/./systray.xml", "/d/./systray-XXXXXX.xml", 4},
        {"/d/messages", "/d/messages-XXXXXX", 0},
        {"/d.x/messages", "/d.x/messages-XXXXXX", 0},
        {"/d/.hidden", "/d/.hidden-XXXXXX", 0},
        {"/d/a.b.xml", "/d/a.b-XXXXXX.xml", 4},
    };
    for (const PatternCase& c : cases)
    {
        std::size_t suffix = 99;
        EXPECT_EQ(CMessageServiceAgent::MakeUniquePattern(c.messagesFile, suffix), c.pattern);
        EXPECT_EQ(suffix, c.suffixLength) << c.messagesFile;
    }
}

// Every response gets a file of its own beside the messages file, readable
// by the owner alone, gone when the agent is done with it.
TEST(MessageServiceAgent, EachResponseFileIsNewOwnerOnlyAndRemoved)
{
    CMessageServiceAgent first;
    CMessageServiceAgent second;
    const std::string a = first.BuildFilename("vesk/service");
    const std::string b = second.BuildFilename("vesk/service");
    EXPECT_NE(a, b);
    for (const std::string& name : {a, b})
    {
        EXPECT_THAT(name, testing::MatchesRegex(".*/systray-[A-Za-z0-9]{6}\\.xml"));
        EXPECT_EQ(
            std::filesystem::path(name).parent_path(),
            std::filesystem::path(common::CConfiguration::Instance().Paths().GetMessagesFilename())
                .parent_path());
        struct stat info = {};
        ASSERT_EQ(::stat(name.c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }

    first.RemoveBuiltFile();
    EXPECT_FALSE(std::filesystem::exists(a));

    // A file handed over stays; one that was not goes with the agent.
    const std::string kept = second.ReleaseBuiltFile();
    EXPECT_EQ(kept, b);
    std::string dropped;
    {
        CMessageServiceAgent third;
        dropped = third.BuildFilename("");
        EXPECT_TRUE(std::filesystem::exists(dropped));
    }
    EXPECT_FALSE(std::filesystem::exists(dropped));
    EXPECT_TRUE(std::filesystem::exists(kept));
    std::filesystem::remove(kept);
}

// The transfer then fails on the empty name.
TEST(MessageServiceAgent, MissingFolderGivesAnEmptyName)
{
    std::filesystem::remove_all(std::filesystem::canonical(ResponseFolder()));
    CMessageServiceAgent agent;
    EXPECT_EQ(agent.BuildFilename("x"), "");
}

} // namespace
} // namespace vesk::test
