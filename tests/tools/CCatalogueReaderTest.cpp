// The catalogue text format and the demo catalogue that ships with the
// service.

#include "alert-service/CCatalogueReader.h"
#include "alert-service/CCommandLine.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace vesk::test
{
namespace
{
using service::CCatalogueError;
using service::CCatalogueReader;
using service::CHeadlineEntry;
using ::testing::HasSubstr;

TEST(CatalogueReaderTest, ReadsSectionsWithContinuationsUnitsAndFlags)
{
    const std::vector<CHeadlineEntry> entries = CCatalogueReader::Read(R"(
# a comment
[first]
type = Reminder
priority = 3
activation-text = Check in
  online today.
activation-featured = Y
expiration-featured = no
activation-new = -90
activation-old = 2m
expiration = 1h
deactivation = 2d

[second]
type=info
priority=5
activation-text=x
activation-new=0
activation-old=0
expiration=0
deactivation=+10s
)",
                                                                       "test");
    ASSERT_EQ(2u, entries.size());
    const CHeadlineEntry& first = entries[0];
    EXPECT_EQ("first", first.id);
    EXPECT_EQ("reminder", first.type);
    EXPECT_EQ(3, first.priority);
    EXPECT_EQ("Check in online today.", first.activationText);
    EXPECT_TRUE(first.activationFeatured);
    EXPECT_FALSE(first.expirationFeatured);
    EXPECT_EQ("", first.expirationText);
    EXPECT_EQ(-90, first.activationNew);
    EXPECT_EQ(120, first.activationOld);
    EXPECT_EQ(3600, first.expiration);
    EXPECT_EQ(2 * 86400, first.deactivation);
    EXPECT_EQ(10, entries[1].deactivation);
}

TEST(CatalogueReaderTest, NamesTheLineOfEveryMistake)
{
    const std::string good = "type = offer\npriority = 1\nactivation-text = t\n"
                             "activation-new = 0\nactivation-old = 0\nexpiration = 0\n"
                             "deactivation = 0\n";
    struct Case
    {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"type = offer\n", "test:1: a key before the first [id] section"},
        {"[a b]\n", "test:1: a headline id is one word"},
        {"[a\n", "test:1: a section header is written [id]"},
        {"[a]\n" + good + "[a]\n" + good, "test:9: headline \"a\" is defined twice"},
        {"[a]\nnonsense\n", "test:2: expected \"key = value\""},
        {"[a]\ncolour = red\n", "test:2: unknown key \"colour\""},
        {"[a]\n" + good + "type = info\n", "test:9: \"type\" is given twice"},
        {"[a]\ntype = advert\n", "test:2: type must be offer, reminder, prompt or info"},
        {"[a]\npriority = 6\n", "test:2: priority must be 1, 2, 3, 4 or 5"},
        {"[a]\npriority = 03\n", "priority must be"},
        {"[a]\nactivation-featured = maybe\n", "activation-featured must be yes or no"},
        {"[a]\nexpiration = soon\n", "test:2: expiration is not a number of seconds"},
        {"[a]\nexpiration = 5w\n", "expiration is not a number of seconds"},
        {"[a]\ntype = offer\n", "test:1: headline \"a\" has no priority"},
        {"[a]\ntype = offer\npriority = 1\nactivation-text = t\nactivation-new = 10\n"
         "activation-old = 5\nexpiration = 20\ndeactivation = 30\n",
         "must not decrease"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        try
        {
            CCatalogueReader::Read(c.text, "test");
            ADD_FAILURE() << "accepted";
        }
        catch (const CCatalogueError& error)
        {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

TEST(CatalogueReaderTest, DemoCatalogueWalksThroughEveryStateWithinSixMinutes)
{
    const std::string path = service::CCommandLine::DefaultCatalogue();
    ASSERT_FALSE(path.empty());
    const std::vector<CHeadlineEntry> entries = CCatalogueReader::ReadFile(path);
    EXPECT_EQ(12u, entries.size());

    std::set<std::string> types;
    std::set<bool> featured;
    for (const CHeadlineEntry& entry : entries)
    {
        types.insert(entry.type);
        featured.insert(entry.activationFeatured);
        EXPECT_FALSE(entry.activationUrl.empty()) << entry.id;
    }
    EXPECT_EQ((std::set<std::string>{"info", "offer", "prompt", "reminder"}), types);
    EXPECT_EQ(2u, featured.size());

    std::map<std::string, int> seen;
    for (std::time_t t = 0; t <= 360; t += 5)
    {
        for (const CHeadlineEntry& entry : entries)
            ++seen[std::string(service::CScheduledHeadline{entry, 0}.StateAt(t))];
    }
    for (const char* state : {"waiting", "new", "active", "expired", "expired-hidden", "gone"})
        EXPECT_GT(seen[state], 0) << state;
}

} // namespace
} // namespace vesk::test
