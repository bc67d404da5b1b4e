#include "config/CStringTable.h"

#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

using vesk::common::CStringTable;
using vesk::test::CTestEnvironment;

namespace
{
class StringTableLanguage : public testing::Test
{
protected:
    void TearDown() override { CStringTable::LoadLanguage(Folder(), "en"); }

    static std::string Folder() { return CTestEnvironment::ProgramDir(); }
    static void WriteLanguage(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(Folder() + "/lang");
        CTestEnvironment::WriteFile(Folder() + "/lang/" + name + ".txt", text);
    }
};

TEST_F(StringTableLanguage, ALanguageFileReplacesOnlyUserTextsAndEscapesThem)
{
    WriteLanguage("xx", "# comment\n"
                        "159 = Keine Meldungen \xE2\x80\x93 bald gibt es neue\r\n"
                        "210=Erneut <versuchen> & \"los\"\n"
                        "200 = otherForm\n"            // an action name: never replaced
                        "310 = http://evil.example/\n" // a link: never replaced
                        "204 = bad \xC3\n"             // broken UTF-8
                        "205 = tab\there\n"            // a control character
                        "abc = text\n"
                        "206\n"
                        "207 =\n");
    EXPECT_EQ(CStringTable::LoadLanguage(Folder(), "xx"), 2u);
    EXPECT_EQ(CStringTable::UserHtml(159), "Keine Meldungen &#8211; bald gibt es neue");
    EXPECT_EQ(CStringTable::UserHtml(210), "Erneut &lt;versuchen&gt; &amp; &quot;los&quot;");
    // Skipped lines keep the English texts; the program's texts never change.
    EXPECT_EQ(CStringTable::UserHtml(204), CStringTable::Get(204));
    EXPECT_EQ(CStringTable::UserHtml(207), CStringTable::Get(207));
    EXPECT_EQ(CStringTable::UserHtml(200), "installForm");
    EXPECT_EQ(CStringTable::Get(159), "No messages to display - stay tuned for new messages");
    EXPECT_EQ(CStringTable::UserHtml(310),
              "http://www.larkmoor.example/cgi-bin/buildItinerary2?src=sta_air");
}

TEST_F(StringTableLanguage, EnglishRegionsMissingFilesAndBadNamesLeaveEnglish)
{
    WriteLanguage("xx", "159 = Leer\n");
    const std::string english = CStringTable::Get(159);
    struct SCase
    {
        const char* language;
        std::size_t taken;
        std::string text;
    };
    const SCase cases[] = {
        {"xx_YY", 1, "Leer"}, // a region falls back to its language
        {"xx", 1, "Leer"},    {"en", 0, english},         {"en_GB", 0, english},
        {"zz", 0, english},   {"../lang/xx", 0, english}, {"", 0, english},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(CStringTable::LoadLanguage(Folder(), c.language), c.taken);
        EXPECT_EQ(CStringTable::UserHtml(159), c.text);
    }
}

TEST_F(StringTableLanguage, AnOversizedFileIsNotUsed)
{
    WriteLanguage("xx", "159 = Leer\n# " + std::string(70 * 1024, 'x') + "\n");
    EXPECT_EQ(CStringTable::LoadLanguage(Folder(), "xx"), 0u);
    EXPECT_EQ(CStringTable::UserHtml(159), CStringTable::Get(159));
}

// A FIFO with no writer would hold an ordinary open forever; a folder cannot
// be read as text. Neither is used, and the base language still is.
TEST_F(StringTableLanguage, OnlyARegularFileIsOpenedAndNeverWaitedOn)
{
    WriteLanguage("xx", "159 = Leer\n");
    const std::string fifo = Folder() + "/lang/xx_FF.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(Folder() + "/lang/yy.txt");
    EXPECT_EQ(CStringTable::LoadLanguage(Folder(), "xx_FF"), 1u);
    EXPECT_EQ(CStringTable::UserHtml(159), "Leer");
    EXPECT_EQ(CStringTable::LoadLanguage(Folder(), "yy"), 0u);
    EXPECT_EQ(CStringTable::UserHtml(159), CStringTable::Get(159));
    std::filesystem::remove(fifo);
}
} // namespace
