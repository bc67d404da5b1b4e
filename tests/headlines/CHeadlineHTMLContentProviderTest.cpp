#include "HeadlineTestSupport.h"

#include "config/CConfiguration.h"
#include "headlines/CHeadlineHTMLContentProvider.h"
#include "headlines/CHeadlines.h"
#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
using vesk::common::CConfiguration;
using vesk::common::CHeadlineHTMLContentProvider;
using vesk::common::CHeadlines;
using vesk::test::BaseTime;
using vesk::test::CTestClock;
using vesk::test::CTestEnvironment;
using vesk::test::MakeHeadline;
using vesk::test::SHeadlineFields;

// An expected page; "@IMAGES@" stands for the images folder.
std::string Golden(const char* name)
{
    std::string page = CTestEnvironment::ReadFile(std::string(VESK_TEST_DATA_DIR "/") + name);
    const std::string marker = "@IMAGES@";
    const std::string images = CConfiguration::Instance().Paths().GetImagesFolder();
    for (std::size_t at = page.find(marker); at != std::string::npos;
         at = page.find(marker, at + images.size()))
        page.replace(at, marker.size(), images);
    return page;
}

struct SLook
{
    bool featured;
    bool isNew;
    std::string text;
    std::string url;
};

CHeadlines List(const std::vector<SLook>& looks)
{
    CHeadlines headlines;
    int n = 0;
    for (const SLook& look : looks)
    {
        SHeadlineFields spec;
        spec.id = std::string("H").append(std::to_string(++n));
        spec.activationText = look.text;
        spec.activationUrl = look.url;
        spec.featureWhenActive = look.featured;
        spec.activationNew = BaseTime().AddSeconds(-10);
        spec.activationOld = BaseTime().AddSeconds(look.isNew ? 60 : -5);
        auto headline = MakeHeadline(spec);
        EXPECT_EQ(headline->IsFeatured(), look.featured);
        EXPECT_EQ(headline->IsNew(), look.isNew);
        headlines.Append(std::move(headline));
    }
    return headlines;
}

class HeadlinePageTest : public testing::Test
{
protected:
    void SetUp() override { CTestClock::Set(BaseTime()); }
    void TearDown() override { CTestClock::Reset(); }
};

TEST_F(HeadlinePageTest, PagesMatchTheirGoldenFiles)
{
    const struct
    {
        const char* golden;
        std::vector<SLook> looks;
    } cases[] = {
        {"page_empty.html", {}},
        {"page_ordinary.html",
         {{false, true, "First <b>ordinary</b> message", "http://www.larkmoor.example/a?x=1&y=2"},
          {false, false, "Second ordinary message", ""}}},
        {"page_one_featured.html",
         {{true, true, "The only featured message", "http://www.larkmoor.example/f"}}},
        {"page_featured_and_ordinary.html",
         {{true, true, "Featured one", "http://www.larkmoor.example/f1"},
          {true, false, "Featured two", ""},
          {false, false, "Ordinary one", "http://www.larkmoor.example/o1"},
          {false, true, "Ordinary two", ""}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.golden);
        const CHeadlineHTMLContentProvider page(List(c.looks));
        EXPECT_EQ(page.GetContent(), Golden(c.golden));
    }
}

TEST_F(HeadlinePageTest, FeaturedAfterOrdinaryIsRejected)
{
    for (const auto& looks :
         {std::vector<SLook>{{false, false, "o", ""}, {true, false, "f", ""}},
          std::vector<SLook>{
              {true, false, "f", ""}, {false, false, "o", ""}, {true, true, "f2", ""}}})
    {
        const CHeadlines headlines = List(looks);
        try
        {
            CHeadlineHTMLContentProvider page(headlines);
            ADD_FAILURE() << "no exception";
        }
        catch (const std::logic_error& e)
        {
            EXPECT_STREQ(e.what(),
                         "Mismatch between number of featured headlines counted and added.");
        }
    }
    EXPECT_NE(vesk::test::LogText().find(
                  "Error <vesk::common::CHeadlineHTMLContentProvider::"
                  "CHeadlineHTMLContentProvider()>: Mismatch between number of featured "
                  "headlines counted and added.\n"),
              std::string::npos);
}

TEST_F(HeadlinePageTest, CopiesHoldThePage)
{
    const CHeadlineHTMLContentProvider empty(List({}));
    const CHeadlineHTMLContentProvider full(List({{false, true, "x", "y"}}));
    CHeadlineHTMLContentProvider copy(full);
    EXPECT_EQ(copy.GetContent(), full.GetContent());
    copy = empty;
    EXPECT_EQ(copy.GetContent(), empty.GetContent());
    CHeadlineHTMLContentProvider other(full);
    other.swap(copy);
    EXPECT_EQ(other.GetContent(), empty.GetContent());
    EXPECT_EQ(copy.GetContent(), full.GetContent());
}

} // namespace
