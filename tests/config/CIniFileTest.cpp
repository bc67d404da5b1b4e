#include "config/CIniFile.h"

#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using vesk::common::CIniFile;
using vesk::test::CTestEnvironment;

namespace
{
const std::string Fixture = "; settings of one user\n"
                            "stray text before any section\n"
                            "orphan=before any section\n"
                            "[Settings]\n"
                            "Audible Notification = FALSE   \n"
                            "Proxy Address=  host.example  \n"
                            "Tabbed=\tvalue with  inner  blanks\t\n"
                            "empty=\n"
                            "noequals line\n"
                            "  ; Proxy UserID=commented out\n"
                            "Proxy Port=8080\n"
                            "Proxy Port=9090\n"
                            "Equation=a=b\n"
                            "=no key\n"
                            "[ registration ]\n"
                            "Installation ID=first\n"
                            "[Settings]\n"
                            "Later=only in the second copy\n"
                            "Proxy Port=7070\n"
                            "[Unclosed\n"
                            "Name=inside unclosed\n";

std::string KeyName(int i)
{
    std::string name = "k";
    name += std::to_string(i);
    return name;
}

class CIniFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = CTestEnvironment::Root() + "/ini-" + info->name();
        std::filesystem::create_directories(m_folder);
        m_path = m_folder + "/Test.ini";
    }

    std::string Write(const std::string& contents)
    {
        CTestEnvironment::WriteFile(m_path, contents);
        return m_path;
    }

    std::string Contents() const { return CTestEnvironment::ReadFile(m_path); }

    unsigned Mode() const
    {
        struct stat info
        {
        };
        EXPECT_EQ(0, ::stat(m_path.c_str(), &info));
        return info.st_mode & 07777;
    }

    // The folder's files, without the writers' lock file, which stays.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            if (entry.path().extension() != ".lock")
                names.push_back(entry.path().filename().string());
        return names;
    }

    std::string m_folder;
    std::string m_path;
};
} // namespace

TEST_F(CIniFileTest, ReadsWithPlatformSemantics)
{
    const CIniFile ini(Write(Fixture));
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Settings", "Audible Notification", "FALSE"},
        {"SETTINGS", "audible notification", "FALSE"}, // names ignore letter case
        {" Settings ", "Audible Notification", "FALSE"},
        {"Settings", "Proxy Address", "host.example"}, // blanks around the value go
        {"Settings", "Tabbed", "value with  inner  blanks"},
        {"Settings", "empty", ""},
        {"Settings", "noequals line", ""},                // a line without "=" is no key
        {"Settings", "Proxy UserID", ""},                 // nor is a comment
        {"Settings", "Proxy Port", "8080"},               // the first of duplicates wins
        {"Settings", "Equation", "a=b"},                  // the first "=" splits
        {"Settings", "Later", "only in the second copy"}, // a repeated section is searched too
        {"Registration", "Installation ID", "first"},     // blanks inside the brackets go
        {"Registration", "Proxy Port", ""},
        {"Settings", "orphan", ""}, // text before any section belongs to none
        {"Settings", "", ""},
        {"", "orphan", ""},
        {"Unclosed", "Name", "inside unclosed"},
        {"Missing", "Proxy Port", ""},
        {"Settings", "Missing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, ini.GetValue(c.section, c.key)) << c.section << "/" << c.key;
}

TEST_F(CIniFileTest, MissingFileReadsEmpty)
{
    EXPECT_EQ("", CIniFile(m_folder + "/absent.ini").GetValue("Settings", "Proxy Port"));
    EXPECT_EQ("", CIniFile(m_folder).GetValue("Settings", "Proxy Port")); // a folder, not a file
    EXPECT_EQ("", CIniFile().GetValue("Settings", "Proxy Port"));
    EXPECT_NO_THROW(CIniFile().SetValue("Settings", "Proxy Port", "1"));
}

TEST_F(CIniFileTest, ReadCutsValuesAt255Characters)
{
    const std::string longValue(300, 'x');
    CIniFile ini(Write("[S]\nlong=" + longValue + "\nexact= " + std::string(255, 'y') + " \n"));
    EXPECT_EQ(std::string(255, 'x'), ini.GetValue("S", "long"));
    EXPECT_EQ(std::string(255, 'y'), ini.GetValue("S", "exact"));
    // The file keeps what was written; only the read is cut.
    ini.SetValue("S", "other", longValue);
    EXPECT_NE(std::string::npos, Contents().find("other=" + longValue + "\n"));
}

TEST_F(CIniFileTest, WriteChangesOnlyItsKey)
{
    const struct
    {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"replaces in place, keeps the line's spelling and spacing", "[A]\nKey = old\nb=2\n", "a",
         "KEY", "new", "[A]\nKey = new\nb=2\n"},
        {"fills an empty value", "[A]\nk=\n", "A", "k", "v", "[A]\nk=v\n"},
        {"replaces the first duplicate", "[A]\nk=1\nk=2\n[A]\nk=3\n", "A", "k", "9",
         "[A]\nk=9\nk=2\n[A]\nk=3\n"},
        {"replaces a key found in a repeated section", "[A]\nx=1\n[B]\n[A]\nk=3\n", "A", "k", "9",
         "[A]\nx=1\n[B]\n[A]\nk=9\n"},
        {"adds to the section before the comment of the next one",
         "[A]\nx=1\n\n; about B\n[B]\ny=2\n", "a", "z", "3",
         "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n"},
        {"adds to the first of repeated sections", "[A]\nx=1\n[B]\n[A]\n", "A", "k", "v",
         "[A]\nx=1\nk=v\n[B]\n[A]\n"},
        {"adds a missing section at the end", "; c\n[A]\nx=1", "B", "k", "v",
         "; c\n[A]\nx=1\n[B]\nk=v\n"},
        {"ignores keys before any section", "k=1\n", "A", "k", "v", "k=1\n[A]\nk=v\n"},
        {"keeps CRLF line ends and uses them", "[A]\r\nx=1\r\n;c\r\n", "A", "y", "2",
         "[A]\r\nx=1\r\ny=2\r\n;c\r\n"},
        {"keeps a CR line end when replacing", "[A]\r\nx=1\r\n", "A", "x", "2", "[A]\r\nx=2\r\n"},
        {"ends a last line that stops at a lone CR", "[A]\nx=1\r", "A", "y", "2",
         "[A]\nx=1\ny=2\n"},
        {"keeps a leading byte-order mark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "2",
         "\xEF\xBB\xBF[A]\nx=2\n"},
        {"writes an empty value", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CIniFile ini(Write(c.before));
        ini.SetValue(c.section, c.key, c.value);
        EXPECT_EQ(c.after, Contents());
        EXPECT_EQ(c.value, ini.GetValue(c.section, c.key));
    }
}

TEST_F(CIniFileTest, WriteIntoFixtureKeepsEveryOtherLine)
{
    CIniFile ini(Write(Fixture));
    ini.SetValue("settings", "proxy port", "1");
    ini.SetValue("REGISTRATION", "Checksum", "c");
    std::string expected = Fixture;
    expected.replace(expected.find("Proxy Port=8080"), 15, "Proxy Port=1");
    expected.insert(expected.find("Installation ID=first\n") + 22, "Checksum=c\n");
    EXPECT_EQ(expected, Contents());
}

TEST_F(CIniFileTest, WriteCreatesOwnerOnlyFile)
{
    CIniFile ini(m_path);
    ini.SetValue("Settings", "Proxy Port", "8080");
    EXPECT_EQ("[Settings]\nProxy Port=8080\n", Contents());
    EXPECT_EQ(0600u, Mode());

    // A file the user made readable to others is owner-only after a write.
    ASSERT_EQ(0, ::chmod(m_path.c_str(), 0644));
    ini.SetValue("Settings", "Proxy Port", "9090");
    EXPECT_EQ(0600u, Mode());
    EXPECT_EQ((std::vector<std::string>{"Test.ini"}), FolderEntries());
}

TEST_F(CIniFileTest, RefusesWhatALineCannotHold)
{
    const std::string before = "[A]\nx=1\n";
    CIniFile ini(Write(before));
    ini.SetValue("A", "x", "two\nlines");
    ini.SetValue("A", "x", "carriage\rreturn");
    ini.SetValue("A", "x", std::string("nul\0byte", 8));
    ini.SetValue("A", "x", "bell\x07");
    ini.SetValue("A", "a=b", "v");
    ini.SetValue("A", "", "v");
    ini.SetValue("A", ";comment", "v");
    ini.SetValue("A", "[B]", "v");
    ini.SetValue("A]", "x", "v");
    ini.SetValue("", "x", "v");
    ini.SetValue("A\n[B", "x", "v");
    EXPECT_EQ(before, Contents());
}

TEST_F(CIniFileTest, FailedWriteLeavesOldFileIntact)
{
    // The old file holds more than the file-size limit lets a process write, so
    // the new copy fails part of the way through.
    std::string before = "[A]\nx=1\n";
    for (int i = 0; i < 200; ++i)
        before += "key" + std::to_string(i) + "=some value to make the file long\n";
    CIniFile ini(Write(before));

    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    small.rlim_cur = 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    EXPECT_NO_THROW(ini.SetValue("A", "x", "2"));
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &saved));
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(before, Contents());
    EXPECT_EQ((std::vector<std::string>{"Test.ini"}), FolderEntries());
    ini.SetValue("A", "x", "2");
    EXPECT_EQ("2", ini.GetValue("A", "x"));
}

TEST_F(CIniFileTest, WriteIntoMissingFolderIsSilent)
{
    CIniFile ini(m_folder + "/no such folder/Test.ini");
    EXPECT_NO_THROW(ini.SetValue("A", "x", "1"));
    EXPECT_EQ("", ini.GetValue("A", "x"));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/no such folder"));
}

TEST_F(CIniFileTest, ConcurrentWritersLoseNothing)
{
    constexpr int Writes = 40;
    const std::string path = Write("");
    auto writer = [&](const std::string& section)
    {
        CIniFile ini(path);
        for (int i = 0; i < Writes; ++i)
            ini.SetValue(section, KeyName(i), std::to_string(i));
    };
    std::thread first(writer, "A");
    std::thread second(writer, "B");
    first.join();
    second.join();

    const CIniFile ini(path);
    for (int i = 0; i < Writes; ++i)
    {
        EXPECT_EQ(std::to_string(i), ini.GetValue("A", KeyName(i)));
        EXPECT_EQ(std::to_string(i), ini.GetValue("B", KeyName(i)));
    }
}

TEST_F(CIniFileTest, BatchWritesEveryValueInOneReplaceOrNone)
{
    CIniFile ini(m_path);
    ASSERT_TRUE(ini.SetValues({{"New", "a", "1"}, {"New", "b", "2"}, {"Old", "c", "3"}}));
    EXPECT_EQ(CTestEnvironment::ReadFile(m_path), "[New]\na=1\nb=2\n[Old]\nc=3\n");
    ASSERT_TRUE(ini.SetValues({{"Old", "d", "4"}, {"New", "a", "5"}}));
    EXPECT_EQ(CTestEnvironment::ReadFile(m_path), "[New]\na=5\nb=2\n[Old]\nc=3\nd=4\n");
    // One value that cannot be stored keeps the others out as well.
    EXPECT_FALSE(ini.SetValues({{"New", "a", "6"}, {"New", "b", "two\nlines"}}));
    EXPECT_EQ(ini.GetValue("New", "a"), "5");
    EXPECT_EQ(FolderEntries().size(), 1u);
}
