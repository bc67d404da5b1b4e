#include "LogTestSupport.h"

#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogFile.h"
#include "diagnostics/CVeskLogger.h"
#include "diagnostics/CVeskTime.h"
#include "diagnostics/LogPath.h"
#include "diagnostics/UserDataFolder.h"
#include "support/CTestEnvironment.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace vesk::common;
using vesk::test::CLogTest;
using vesk::test::CTestEnvironment;

namespace
{
// 06/22/2006 19:15:18.250 UTC
CVeskTime FixedClock()
{
    return CVeskTime(1151003718, 250);
}

// Sets an environment variable (or removes it for null) for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedEnv() { Set(m_old ? m_old->c_str() : nullptr); }

private:
    void Set(const char* value)
    {
        if (value != nullptr)
            ::setenv(m_name, value, 1);
        else
            ::unsetenv(m_name);
        ::tzset();
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

unsigned Mode(const std::string& path)
{
    struct stat info
    {
    };
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class LogRecordTest : public CLogTest
{
protected:
    void SetUp() override
    {
        CLogTest::SetUp();
        CVeskTime::SetClock(&FixedClock);
    }
    ScopedEnv m_utc{"TZ", "UTC"};
};
} // namespace

TEST_F(LogRecordTest, RecordIsLocalStampSeverityFunctionAndMessageOnOneLine)
{
    CVeskLogger("vesk::common::CEngine::StopEngine", SeverityError)
        .LogEvent("Could not save displayable headlines on exit.");
    EXPECT_EQ(CTestEnvironment::ReadFile(LogFile()),
              "06/22/2006 19:15:18 - Error <vesk::common::CEngine::StopEngine()>: "
              "Could not save displayable headlines on exit.\n");
}

TEST_F(LogRecordTest, StampFollowsTheLocalZone)
{
    ScopedEnv zone("TZ", "EST5EDT,M3.2.0,M11.1.0");
    CVeskLogger("F", SeverityNote).LogEvent("m");
    EXPECT_EQ(CTestEnvironment::ReadFile(LogFile()), "06/22/2006 15:15:18 - Note <F()>: m\n");
}

TEST_F(LogRecordTest, SeverityWords)
{
    const std::pair<int, const char*> cases[] = {
        {0, "06/22/2006 19:15:18 - Note <F()>: m"},  {1, "06/22/2006 19:15:18 - Warning <F()>: m"},
        {2, "06/22/2006 19:15:18 - Error <F()>: m"}, {3, "06/22/2006 19:15:18 -  <F()>: m"},
        {-1, "06/22/2006 19:15:18 -  <F()>: m"},
    };
    for (const auto& [severity, expected] : cases)
        CVeskLogger("F", static_cast<SeverityLevel>(severity)).LogEvent("m");
    const auto lines = ReadLines(LogFile());
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], cases[i].second) << "severity " << cases[i].first;
}

TEST_F(LogRecordTest, EveryMessageFormWritesOneRecordAsGiven)
{
    CVeskLogger logger("vesk::common::CThing::Do");
    logger.LogEvent("%s=%d%%", "count", 42);
    logger.LogEvent(std::string("text with\nline break\r\n"));
    logger.LogEvent(std::runtime_error("what it says"));
    logger.LogEvent(std::string());
    CVeskLogFile::Instance().LogPrintf("raw %s", "line");
    EXPECT_EQ(CTestEnvironment::ReadFile(LogFile()),
              "06/22/2006 19:15:18 - Error <vesk::common::CThing::Do()>: count=42%\n"
              "06/22/2006 19:15:18 - Error <vesk::common::CThing::Do()>: text with\n"
              "line break\r\n\n"
              "06/22/2006 19:15:18 - Error <vesk::common::CThing::Do()>: what it says\n"
              "06/22/2006 19:15:18 - Error <vesk::common::CThing::Do()>: \n"
              "06/22/2006 19:15:18 - raw line\n");
}

TEST_F(LogRecordTest, LongMessageIsNotCut)
{
    const std::string message(100000, 'm');
    CVeskLogger("F").LogEvent("%s", message.c_str());
    EXPECT_EQ(CTestEnvironment::ReadFile(LogFile()),
              "06/22/2006 19:15:18 - Error <F()>: " + message + "\n");
}

TEST_F(CLogTest, RealClockStampIsTheTimeOfTheWrite)
{
    ScopedEnv utc("TZ", "UTC");
    // time() reads a coarse clock that may lag the precise one by a tick.
    const auto now = []
    { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    const std::time_t before = now();
    CVeskLogger("vesk::common::X::Y", SeverityWarning).LogEvent("%d", 7);
    const std::time_t after = now();

    const auto lines = ReadLines(LogFile());
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(HasStamp(lines[0])) << lines[0];
    EXPECT_EQ(Body(lines[0]), "Warning <vesk::common::X::Y()>: 7");
    std::tm stamp{};
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%d/%d/%d %d:%d:%d", &stamp.tm_mon, &stamp.tm_mday,
                          &stamp.tm_year, &stamp.tm_hour, &stamp.tm_min, &stamp.tm_sec),
              6);
    stamp.tm_mon -= 1;
    stamp.tm_year -= 1900;
    const std::time_t written = ::timegm(&stamp);
    EXPECT_GE(written, before);
    EXPECT_LE(written, after);
}

namespace
{
class LogPathTest : public CLogTest
{
};
} // namespace

// The log and the configuration find the per-user data folder by one rule:
// an absolute XDG_DATA_HOME, else the home's .local/share, the home from the
// password database when HOME is unset or relative. (The log used to take a
// relative XDG_DATA_HOME as it was and to drop its records without HOME.)
TEST_F(LogPathTest, DefaultIsVeskLogInTheUserDataFolder)
{
    SetLogFilenameProvider(nullptr);
    EXPECT_EQ(CurrentLogFilename(), CTestEnvironment::DataPath() + "/./Vesk.log");
    const std::string home = std::getenv("HOME");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string account = entry->pw_dir;
    const std::string homeWithSlash = home + "/";
    struct SFolderCase
    {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    const SFolderCase cases[] = {
        {"/data/x", home.c_str(), "/data/x"},
        {"/data/x//", home.c_str(), "/data/x"},
        {"relative/x", home.c_str(), home + "/.local/share"},
        {"", home.c_str(), home + "/.local/share"},
        {nullptr, homeWithSlash.c_str(), home + "/.local/share"},
        {nullptr, "relative/home", account + "/.local/share"},
        {nullptr, nullptr, account + "/.local/share"},
    };
    for (const SFolderCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.xdg != nullptr ? c.xdg : "(unset)") + " " +
                     (c.home != nullptr ? c.home : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv homeVariable("HOME", c.home);
        EXPECT_EQ(UserDataFolder(), c.folder);
        // Only the path: nothing is written outside the test's tree.
        EXPECT_EQ(CurrentLogFilename(), c.folder + "/Larkmoor Zerazori/Vesk/./Vesk.log");
    }
}

TEST_F(LogPathTest, RecordsWithNowhereToGoAreDropped)
{
    SetLogFilenameProvider([] { return std::string(); });
    CVeskLogger("F").LogEvent("dropped"); // nowhere to go, and no failure
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(LogPathTest, FirstRecordCreatesOwnerOnlyFoldersAndFiles)
{
    SetLogFilenameProvider(nullptr);
    const std::string vendor = CTestEnvironment::DataHome() + "/Larkmoor Zerazori";
    std::filesystem::remove_all(vendor);

    CVeskLogger("F").LogEvent("first");

    const std::string log = CTestEnvironment::DataPath() + "/Vesk.log";
    ASSERT_EQ(ReadLines(log).size(), 1u);
    EXPECT_EQ(Mode(vendor), 0700u);
    EXPECT_EQ(Mode(CTestEnvironment::DataPath()), 0700u);
    EXPECT_EQ(Mode(log), 0600u);
    EXPECT_EQ(Mode(CTestEnvironment::DataPath() + "/./Vesk.log.lock"), 0600u);
}

TEST(ArchiveNameTest, NumberGoesBeforeTheLastDotOfThePath)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"/d/Vesk.log", 1, "/d/Vesk01.log"},
        {"/d/Vesk.log", 5, "/d/Vesk05.log"},
        {"/d/./Vesk.log", 2, "/d/./Vesk02.log"},
        {"/d/Vesklog", 3, "/d/Vesklog03"},
        {"/d.x/Vesklog", 4, "/d04.x/Vesklog"},
        {"/d/Vesk.log.old", 1, "/d/Vesk.log01.old"},
        {"Vesk.", 2, "Vesk02."},
    };
    for (const auto& [log, n, archive] : cases)
        EXPECT_EQ(CVeskLogFile::BuildArchiveFilename(log, n), archive) << log << " " << n;
}

namespace
{
struct RotationCase
{
    const char* name;
    const char* logName;
    long long logSize;
    std::vector<int> archives;
    // What archives 01..05 hold after one record: "log" the old log, "An"
    // the old archive n, "" nothing.
    std::array<const char*, 5> expected;
};

class LogRotationTest : public CLogTest, public ::testing::WithParamInterface<RotationCase>
{
};

std::string ArchiveText(int n)
{
    return "archive " + std::to_string(n) + "\n";
}
} // namespace

TEST_P(LogRotationTest, RotatesBeforeTheRecord)
{
    const RotationCase& c = GetParam();
    if (std::string(c.logName).find('.') == std::string::npos &&
        Folder().find('.') != std::string::npos)
        GTEST_SKIP() << "the test folder's path has a dot";
    UseLogFile(Folder() + "/" + c.logName);
    const std::string oldLog(static_cast<std::size_t>(c.logSize), 'L');
    CTestEnvironment::WriteFile(LogFile(), oldLog);
    for (int n : c.archives)
        CTestEnvironment::WriteFile(CVeskLogFile::BuildArchiveFilename(LogFile(), n),
                                    ArchiveText(n));

    CVeskLogger("F").LogEvent("new");

    const bool rotated = c.logSize >= 10240;
    const std::string log = CTestEnvironment::ReadFile(LogFile());
    const std::string kept = rotated ? std::string() : oldLog;
    ASSERT_EQ(log.substr(0, kept.size()), kept);
    const std::string record = log.substr(kept.size());
    EXPECT_TRUE(HasStamp(record)) << record;
    EXPECT_EQ(Body(record), "Error <F()>: new\n");

    for (int n = 1; n <= 5; ++n)
    {
        const std::string archive = CVeskLogFile::BuildArchiveFilename(LogFile(), n);
        const std::string want = c.expected[n - 1];
        if (want.empty())
            EXPECT_FALSE(CFileSystem::Exists(archive)) << archive;
        else if (want == "log")
            EXPECT_EQ(CTestEnvironment::ReadFile(archive), oldLog) << archive;
        else
            EXPECT_EQ(CTestEnvironment::ReadFile(archive), ArchiveText(want[1] - '0')) << archive;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogRotationTest,
    ::testing::Values(
        RotationCase{"BelowThreshold", "Vesk.log", 10239, {}, {"", "", "", "", ""}},
        RotationCase{
            "BelowThresholdKeepsArchives", "Vesk.log", 10239, {1, 5}, {"A1", "", "", "", "A5"}},
        RotationCase{"AtThreshold", "Vesk.log", 10240, {}, {"log", "", "", "", ""}},
        RotationCase{
            "FillsTheFirstGap", "Vesk.log", 10240, {1, 2, 4}, {"log", "A1", "A2", "A4", ""}},
        RotationCase{
            "GapAtOneShiftsNothing", "Vesk.log", 10240, {2, 3}, {"log", "A2", "A3", "", ""}},
        RotationCase{"AllFiveDropsTheOldest",
                     "Vesk.log",
                     10240,
                     {1, 2, 3, 4, 5},
                     {"log", "A1", "A2", "A3", "A4"}},
        RotationCase{
            "FirstFourMoveUp", "Vesk.log", 10240, {1, 2, 3, 4}, {"log", "A1", "A2", "A3", "A4"}},
        RotationCase{"PathWithoutDot", "Vesklog", 10240, {1}, {"log", "A1", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
class LogFaultTest : public CLogTest
{
};
} // namespace

TEST_F(LogFaultTest, UnwritableLogLosesTheRecordQuietly)
{
    for (const auto operation : {CFileSystem::Operation::Open, CFileSystem::Operation::Write})
    {
        InjectFault(operation, LogFile(), EACCES);
        EXPECT_NO_THROW(CVeskLogger("F").LogEvent("lost"));
        ClearFault();
        CVeskLogger("F").LogEvent("kept");
        EXPECT_EQ(Bodies(LogFile()), std::vector<std::string>{"Error <F()>: kept"});
        CFileSystem::RemoveFile(LogFile());
    }
}

TEST_F(LogFaultTest, FolderThatCannotBeMadeLosesTheRecord)
{
    const std::string folder = Folder() + "/sub/dir";
    UseLogFile(folder + "/Vesk.log");
    InjectFault(CFileSystem::Operation::MakeDirectory, "", EACCES);
    EXPECT_NO_THROW(CVeskLogger("F").LogEvent("lost"));
    EXPECT_FALSE(CFileSystem::Exists(Folder() + "/sub"));

    ClearFault();
    CVeskLogger("F").LogEvent("kept");
    EXPECT_EQ(Bodies(LogFile()), std::vector<std::string>{"Error <F()>: kept"});
    EXPECT_EQ(Mode(Folder() + "/sub"), 0700u);
    EXPECT_EQ(Mode(folder), 0700u);
}

TEST_F(LogFaultTest, FailedRotationKeepsTheFilesAndIsRetriedOnTheNextRecord)
{
    const std::string oldLog(10240, 'L');
    const std::string archive1 = CVeskLogFile::BuildArchiveFilename(LogFile(), 1);
    const std::string archive2 = CVeskLogFile::BuildArchiveFilename(LogFile(), 2);
    CTestEnvironment::WriteFile(LogFile(), oldLog);
    CTestEnvironment::WriteFile(archive1, "archive 1\n");

    InjectFault(CFileSystem::Operation::Rename, "", EBUSY);
    CVeskLogger("F").LogEvent("a");
    const std::string grown = CTestEnvironment::ReadFile(LogFile());
    EXPECT_EQ(grown.substr(0, oldLog.size()), oldLog);
    EXPECT_EQ(Body(grown.substr(oldLog.size())), "Error <F()>: a\n");
    EXPECT_EQ(CTestEnvironment::ReadFile(archive1), "archive 1\n");
    EXPECT_FALSE(CFileSystem::Exists(archive2));

    ClearFault();
    CVeskLogger("F").LogEvent("b");
    EXPECT_EQ(CTestEnvironment::ReadFile(archive1), grown);
    EXPECT_EQ(CTestEnvironment::ReadFile(archive2), "archive 1\n");
    EXPECT_EQ(Bodies(LogFile()), std::vector<std::string>{"Error <F()>: b"});
}

namespace
{
std::string LoggingProvider()
{
    CVeskLogger("Provider").LogEvent("asked for the path");
    return CTestEnvironment::Root() + "/reentrant.log";
}
} // namespace

TEST_F(CLogTest, RecordsAskedForWhileWritingOneAreDropped)
{
    SetLogFilenameProvider(&LoggingProvider);
    CVeskLogger("F").LogEvent("outer");
    EXPECT_EQ(Bodies(CTestEnvironment::Root() + "/reentrant.log"),
              std::vector<std::string>{"Error <F()>: outer"});
}
