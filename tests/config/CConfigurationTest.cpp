#include "config/CConfiguration.h"

#include "config/CIniFile.h"
#include "diagnostics/CFileSystem.h"
#include "support/CTestEnvironment.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <variant>

using vesk::common::CConfiguration;
using vesk::common::CIniFile;
using vesk::test::CTestEnvironment;

namespace
{
std::string DataFile()
{
    return CTestEnvironment::DataPath() + "/Vesk.dat";
}

void WriteDataFile(const std::string& text)
{
    std::filesystem::create_directories(CTestEnvironment::DataPath());
    CTestEnvironment::WriteFile(DataFile(), text);
}

std::string Stored(const char* section, const char* key)
{
    return CIniFile(DataFile()).GetValue(section, key);
}

unsigned Mode(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

TEST(Configuration, FreshMachineCreatesFoldersAndTakesDefaults)
{
    const CConfiguration& c = CConfiguration::Instance();
    const std::string data = CTestEnvironment::DataPath();
    const std::string program = CTestEnvironment::ProgramDir();

    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(Mode(CTestEnvironment::DataHome() + "/Larkmoor Zerazori"), 0700u);
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(data + "/Updates"), 0700u);

    EXPECT_EQ(c.Paths().GetProgramPath(), program);
    EXPECT_EQ(c.Paths().GetDataPath(), data);
    EXPECT_EQ(c.Paths().GetConfigurationFilename(), program + "/./Vesk.ini");
    EXPECT_EQ(c.Paths().GetConfiguration2Filename(), data + "/Vesk.dat");
    EXPECT_EQ(c.Paths().GetEncryptionKeyFilename(), program + "/./VeskD.key");
    EXPECT_EQ(c.Paths().GetHelpFilename(), program + "/hlp/Vesk.chm");
    EXPECT_EQ(c.Paths().GetLogFilename(), data + "/./Vesk.log");
    EXPECT_EQ(c.Paths().GetMessagesFilename(), data + "/./systray.xml");
    EXPECT_EQ(c.Paths().GetHeadlinesFilename(), data + "/./Headlines.dat");
    EXPECT_EQ(c.Paths().GetDisplayableHeadlinesFilename(), data + "/./HeadlinesLast.dat");
    EXPECT_EQ(c.Paths().GetUpdatesFilename(), data + "/./Updates.dat");
    EXPECT_EQ(c.Paths().GetUpdatesFolder(), data + "/Updates");
    EXPECT_EQ(c.Paths().GetInstallScriptFilename(), data + "/Updates/Install.dat");
    EXPECT_EQ(c.Paths().GetImagesFolder(), program + "/Images");

    EXPECT_TRUE(c.UserSettings().GetAudibleNotification());
    EXPECT_TRUE(c.UserSettings().GetMainWindowState());
    EXPECT_EQ(c.UserSettings().GetMainWindowLeft(), 0);
    EXPECT_EQ(c.UserSettings().GetMainWindowTop(), 0);
    EXPECT_FALSE(c.UserSettings().GetUseProxy());
    EXPECT_EQ(c.UserSettings().GetProxyAddress(), "");
    EXPECT_EQ(c.Registration().GetInstallationID(), "");
    EXPECT_EQ(c.Registration().GetChecksum(), "");

    EXPECT_TRUE(std::regex_match(c.GetVersion(), std::regex(R"(\d+\.\d\d\.\d\d\d)")))
        << c.GetVersion();
    EXPECT_EQ(c.GetVersionWithoutBuildNumber(),
              c.GetVersion().substr(0, c.GetVersion().rfind('.')));
    EXPECT_EQ(CConfiguration::StripBuildNumber("1.05.005"), "1.05");
    EXPECT_EQ(CConfiguration::StripBuildNumber("1.05.005.7"), "1.05");
    EXPECT_EQ(CConfiguration::StripBuildNumber("1.05"), "1.05");
    EXPECT_EQ(CConfiguration::StripBuildNumber("2"), "2");
    EXPECT_EQ(c.GetGetMessagesURLAction(), "getMessages");
    EXPECT_EQ(c.GetTellAFriendURLAction(), "referralForm");
    EXPECT_EQ(c.GetUpdateRegistrationURLAction(), "updateRegistrationForm");
    EXPECT_EQ(c.GetUnregisterURLAction(), "unregister");
    EXPECT_EQ(c.GetInstallFormURLAction(), "installForm");
    EXPECT_EQ(c.GetInstallConfirmURLAction(), "installConfirm");
    EXPECT_EQ(c.GetCreateSessionURLAction(), "createSession");
    EXPECT_EQ(c.GetPollingInterval(), 1800000u);
    EXPECT_EQ(c.GetHeadlineRefreshInterval(), 60000u);
}

TEST(Configuration, ServiceUrlsFromTheProgramIni)
{
    CTestEnvironment::WriteProgramIni("[configuration]\n"
                                      "message url = https://127.0.0.1:8443/svc/alerts\n"
                                      "Registration URL=https://reg.example/pages?x=1\n");
    const CConfiguration& c = CConfiguration::Instance();
    EXPECT_EQ(c.GetMessageURL(), "https://127.0.0.1:8443/svc/alerts");
    EXPECT_EQ(c.GetRegistrationURL(), "https://reg.example/pages?x=1");
}

TEST(Configuration, MaxResponseSizeIsAWholePositiveNumberOrNoneBelowACeiling)
{
    constexpr std::uint64_t ceiling = CConfiguration::MaxResponseSizeCeiling;
    const struct
    {
        const char* line;
        std::uint64_t expected;
        bool ceilingLogged;
    } cases[] = {
        {"Max Response Size=1048576\n", 1048576, false},
        {"max response size =  33554432 \n", 33554432, false},
        {"", 0, false},
        {"Max Response Size=\n", 0, false},
        {"Max Response Size=16M\n", 0, false},
        {"Max Response Size=-5\n", 0, false},
        {"Max Response Size=99999999999999999999999\n", 0, false},
        {"Max Response Size=1073741824\n", ceiling, false},
        {"Max Response Size=1073741825\n", ceiling, true},
        {"Max Response Size=18446744073709551615\n", ceiling, true},
    };
    const std::string log = CTestEnvironment::DataPath() + "/Vesk.log";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        CTestEnvironment::WriteProgramIni(CTestEnvironment::DefaultProgramIni() + c.line);
        const std::size_t logBefore = CTestEnvironment::ReadFile(log).size();
        EXPECT_EQ(CConfiguration::CreateDetached()->GetMaxResponseSize(), c.expected);
        const std::string logged = CTestEnvironment::ReadFile(log).substr(logBefore);
        EXPECT_EQ(logged.find("above the ceiling of 1073741824 bytes: the ceiling is applied") !=
                      std::string::npos,
                  c.ceilingLogged)
            << logged;
    }
    CTestEnvironment::WriteProgramIni(CTestEnvironment::DefaultProgramIni());
}

TEST(Configuration, MissingServiceUrlFailsLoudlyAndTheNextCallRetries)
{
    CTestEnvironment::WriteProgramIni("[Configuration]\nRegistration URL=https://h/r\n");
    EXPECT_THROW(CConfiguration::Instance(), std::exception);
    CTestEnvironment::WriteProgramIni(
        "[Configuration]\nMessage URL=https://h/m\nRegistration URL=\n");
    EXPECT_THROW(CConfiguration::Instance(), std::exception);
    CTestEnvironment::WriteProgramIni(
        "[Configuration]\nMessage URL=https:///m\nRegistration URL=https://h/r\n");
    EXPECT_THROW(CConfiguration::Instance(), std::exception);
    CTestEnvironment::WriteProgramIni(CTestEnvironment::DefaultProgramIni());
    EXPECT_TRUE(CConfiguration::Instance().IsValid());
    EXPECT_NE(CTestEnvironment::ReadFile(CTestEnvironment::DataPath() + "/Vesk.log")
                  .find("Invalid attempt to create CInternetAddress object with an empty URL"),
              std::string::npos);
    EXPECT_NE(CTestEnvironment::ReadFile(CTestEnvironment::DataPath() + "/Vesk.log")
                  .find("Error <vesk::common::CInternetAddress::SetURL()>: Unable to create "
                        "CInternetAddress object with an invalid URL: missing domain: "
                        "\"https:///m\""),
              std::string::npos);
}

struct SSettingsCase
{
    const char* stored;
    bool audible;
    bool useProxy;
    bool visible;
    int left;
    int top;
};

class ConfigurationSettings : public testing::TestWithParam<SSettingsCase>
{
};

TEST_P(ConfigurationSettings, StoredTextReadsAsTabled)
{
    WriteDataFile(GetParam().stored);
    const auto c = CConfiguration::CreateDetached();
    EXPECT_EQ(c->UserSettings().GetAudibleNotification(), GetParam().audible);
    EXPECT_EQ(c->UserSettings().GetUseProxy(), GetParam().useProxy);
    EXPECT_EQ(c->UserSettings().GetMainWindowState(), GetParam().visible);
    EXPECT_EQ(c->UserSettings().GetMainWindowLeft(), GetParam().left);
    EXPECT_EQ(c->UserSettings().GetMainWindowTop(), GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigurationSettings,
    testing::Values(
        SSettingsCase{"", true, false, true, 0, 0},
        SSettingsCase{"[Settings]\nAudible Notification=false\nUse Proxy Settings=true\n"
                      "Main Window State=hidden\nMain Window Left=-20px\nMain Window Top=x5\n",
                      false, true, false, -20, 0},
        SSettingsCase{"[settings]\naudible notification = no \nuse proxy settings=yes\n"
                      "main window state=HIDDEN\nmain window left=  17\nmain window top=+3\n",
                      true, false, false, 17, 3},
        SSettingsCase{"[Settings]\nAudible Notification=FALSE\nUse Proxy Settings=TRUE\n"
                      "Main Window State=VISIBLE\nMain Window Left=99999999999\n",
                      false, true, true, 2147483647, 0}));

TEST(Configuration, SettersWriteThroughTrimmedAndOwnerOnly)
{
    CConfiguration& c = CConfiguration::Instance();
    c.UserSettings().SetAudibleNotification(false);
    c.UserSettings().SetUseProxy(true);
    c.UserSettings().SetProxyAddress("  proxy.example \t\r\n");
    c.UserSettings().SetProxyPort(" 3128 ");
    c.UserSettings().SetProxyUserID("\tuser ");
    c.UserSettings().SetProxyPassword(" secret ");
    c.UserSettings().SetMainWindowState(false);
    c.UserSettings().SetMainWindowLeft(-5);
    c.UserSettings().SetMainWindowTop(40);
    c.Registration().SetRegisterURLResource("cgi/confirm");
    c.Registration().SetRegisterPostData("name=x");

    EXPECT_EQ(Stored("Settings", "Audible Notification"), "FALSE");
    EXPECT_EQ(Stored("Settings", "Use Proxy Settings"), "TRUE");
    EXPECT_EQ(Stored("Settings", "Proxy Address"), "proxy.example");
    EXPECT_EQ(Stored("Settings", "Proxy Port"), "3128");
    EXPECT_EQ(Stored("Settings", "Proxy UserID"), "user");
    EXPECT_EQ(Stored("Settings", "Proxy Password").size(), 32u);
    EXPECT_EQ(Stored("Settings", "Main Window State"), "HIDDEN");
    EXPECT_EQ(Stored("Settings", "Main Window Left"), "-5");
    EXPECT_EQ(Stored("Settings", "Main Window Top"), "40");
    EXPECT_EQ(Stored("Registration", "RegisterURLResource"), "cgi/confirm");
    EXPECT_EQ(CTestEnvironment::ReadFile(DataFile()).find("name=x"), std::string::npos);
    EXPECT_EQ(Mode(DataFile()), 0600u);

    const auto next = CConfiguration::CreateDetached();
    EXPECT_FALSE(next->UserSettings().GetAudibleNotification());
    EXPECT_TRUE(next->UserSettings().GetUseProxy());
    EXPECT_EQ(next->UserSettings().GetProxyAddress(), "proxy.example");
    EXPECT_EQ(next->UserSettings().GetProxyPort(), "3128");
    EXPECT_EQ(next->UserSettings().GetProxyUserID(), "user");
    EXPECT_EQ(next->UserSettings().GetProxyPassword(), "secret");
    EXPECT_FALSE(next->UserSettings().GetMainWindowState());
    EXPECT_EQ(next->UserSettings().GetMainWindowLeft(), -5);
    EXPECT_EQ(next->UserSettings().GetMainWindowTop(), 40);
    EXPECT_EQ(next->Registration().GetRegisterURLResource(), "cgi/confirm");
    EXPECT_EQ(next->Registration().GetRegisterPostData(), "");
}

// A setting asked for, or set, as a kind its row does not hold is refused
// and the file keeps what it held.
TEST(Configuration, ASettingOfAnotherKindIsRefused)
{
    using Key = vesk::common::CUserSettings::Key;
    CConfiguration& c = CConfiguration::Instance();
    ASSERT_TRUE(c.UserSettings().SetText(Key::ProxyPort, " 8080 "));
    EXPECT_EQ(c.UserSettings().Text(Key::ProxyPort), "8080");
    EXPECT_THROW(c.UserSettings().SetFlag(Key::ProxyPort, true), std::bad_variant_access);
    EXPECT_THROW(c.UserSettings().SetNumber(Key::UseProxy, 1), std::bad_variant_access);
    EXPECT_THROW((void)c.UserSettings().Number(Key::ProxyPort), std::bad_variant_access);
    EXPECT_EQ(Stored("Settings", "Proxy Port"), "8080");
    EXPECT_EQ(Stored("Settings", "Use Proxy Settings"), "");
}

TEST(Configuration, ClearTextInstallationIdIsConverted)
{
    WriteDataFile("[Registration]\nInstallation ID=ABCDEFGH12345678\nChecksum=ck42\n");
    {
        const auto c = CConfiguration::CreateDetached();
        EXPECT_EQ(c->Registration().GetInstallationID(), "ABCDEFGH12345678");
        EXPECT_EQ(c->Registration().GetChecksum(), "ck42");
    }
    const std::string id = Stored("Registration", "Installation ID");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Stored("Registration", "Checksum").size(), 32u);
    EXPECT_EQ(CTestEnvironment::ReadFile(DataFile()).find("ABCDEFGH"), std::string::npos);

    const auto again = CConfiguration::CreateDetached();
    EXPECT_EQ(again->Registration().GetInstallationID(), "ABCDEFGH12345678");
    EXPECT_EQ(again->Registration().GetChecksum(), "ck42");
    EXPECT_EQ(Stored("Registration", "Installation ID"), id);
}

TEST(Configuration, ProxyPasswordSurvivesANewInstallationKey)
{
    {
        const auto c = CConfiguration::CreateDetached();
        c->UserSettings().SetProxyPassword("pa55word");
        const std::string before = Stored("Settings", "Proxy Password");
        c->Registration().SetNewInstallationIDChecksum("0123456789ABCDEF", "checksum-9");
        EXPECT_NE(Stored("Settings", "Proxy Password"), before);
        EXPECT_EQ(c->Registration().GetInstallationID(), "0123456789ABCDEF");
        EXPECT_EQ(c->UserSettings().GetProxyPassword(), "pa55word");
    }
    {
        const auto next = CConfiguration::CreateDetached();
        EXPECT_EQ(next->Registration().GetInstallationID(), "0123456789ABCDEF");
        EXPECT_EQ(next->Registration().GetChecksum(), "checksum-9");
        EXPECT_EQ(next->UserSettings().GetProxyPassword(), "pa55word");
        next->Registration().SetNewChecksum("other");
        next->Registration().SetNewInstallationID("FEDCBA9876543210");
    }
    const auto last = CConfiguration::CreateDetached();
    EXPECT_EQ(last->Registration().GetInstallationID(), "FEDCBA9876543210");
    EXPECT_EQ(last->Registration().GetChecksum(), "other");
    EXPECT_EQ(last->UserSettings().GetProxyPassword(), "pa55word");
}

TEST(Configuration, StoreKeysComeFromTheProgramIni)
{
    {
        const auto c = CConfiguration::CreateDetached();
        c->Registration().SetNewInstallationIDChecksum("0123456789ABCDEF", "ck");
    }
    CTestEnvironment::WriteProgramIni(CTestEnvironment::DefaultProgramIni() +
                                      "Store Key 1=abcde;fghi\nStore Key 2=jklmnopqrst\n");
    const auto other = CConfiguration::CreateDetached();
    EXPECT_NE(other->Registration().GetInstallationID(), "0123456789ABCDEF");
}

TEST(Configuration, DamagedSettingsFileStartsWithDefaultsForWhatCannotBeRead)
{
    // An identity and a password that are not whole cipher blocks; the
    // other values are sound.
    const std::string text = "[Settings]\nProxy Password=ABCDEF\nProxy Address=proxy.example\n"
                             "Main Window Top=42\n[Registration]\nInstallation ID=0123\n";
    WriteDataFile(text);
    {
        const auto c = CConfiguration::CreateDetached();
        EXPECT_EQ(c->UserSettings().GetProxyPassword(), "");
        EXPECT_EQ(c->Registration().GetInstallationID(), "");
        EXPECT_EQ(c->UserSettings().GetProxyAddress(), "proxy.example");
        EXPECT_EQ(c->UserSettings().GetMainWindowTop(), 42);
        EXPECT_FALSE(c->TakeSettingsNotice().empty());
        EXPECT_EQ(c->TakeSettingsNotice(), ""); // told once
    }
    // The damaged copy is kept owner-only; the live file lost only what could
    // not be read.
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(CTestEnvironment::DataPath()))
        if (entry.path().filename().string().rfind("Vesk.dat.damaged-", 0) == 0)
            copies.push_back(entry.path().string());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(CTestEnvironment::ReadFile(copies[0]), text);
    EXPECT_EQ(Mode(copies[0]), 0600u);
    EXPECT_EQ(Stored("Settings", "Proxy Password"), "");
    EXPECT_EQ(Stored("Registration", "Installation ID"), "");
    EXPECT_EQ(Stored("Settings", "Proxy Address"), "proxy.example");
    const std::string log = CTestEnvironment::ReadFile(CTestEnvironment::DataPath() + "/Vesk.log");
    EXPECT_NE(log.find("Settings file \"" + DataFile() +
                       "\" is damaged: \"Registration\"/"
                       "\"Installation ID\", \"Settings\"/\"Proxy Password\" could not be "
                       "deciphered and were reset"),
              std::string::npos)
        << log;

    // The next start finds a sound file and says nothing.
    const auto again = CConfiguration::CreateDetached();
    EXPECT_EQ(again->TakeSettingsNotice(), "");
    EXPECT_EQ(again->UserSettings().GetProxyAddress(), "proxy.example");
}

TEST(Configuration, FolderInPlaceOfTheSettingsFileIsMovedAside)
{
    std::filesystem::create_directories(DataFile() + "/inner");
    const auto c = CConfiguration::CreateDetached();
    EXPECT_FALSE(c->TakeSettingsNotice().empty());
    EXPECT_TRUE(c->UserSettings().SetProxySettings(true, "p.example", "8080", "u", "pw"));
    const auto again = CConfiguration::CreateDetached();
    EXPECT_EQ(again->UserSettings().GetProxyAddress(), "p.example");
    EXPECT_EQ(again->UserSettings().GetProxyPassword(), "pw");
}

int FailEveryWrite(vesk::common::CFileSystem::Operation operation, const char*)
{
    using Op = vesk::common::CFileSystem::Operation;
    return operation == Op::Open || operation == Op::Rename || operation == Op::Write ? EACCES : 0;
}

TEST(Configuration, UnwritableDataFolderKeepsWorkingInMemory)
{
    CConfiguration& c = CConfiguration::Instance();
    c.UserSettings().SetMainWindowTop(7);
    const std::string before = CTestEnvironment::ReadFile(DataFile());
    vesk::common::CFileSystem::SetFaultHook(&FailEveryWrite);
    EXPECT_FALSE(c.UserSettings().SetMainWindowTop(8));
    EXPECT_FALSE(c.UserSettings().SetAudibleNotification(false));
    vesk::common::CFileSystem::SetFaultHook(nullptr);
    EXPECT_EQ(c.UserSettings().GetMainWindowTop(), 8);
    EXPECT_FALSE(c.UserSettings().GetAudibleNotification());
    EXPECT_EQ(CTestEnvironment::ReadFile(DataFile()), before);
}

std::atomic<int> g_failingStep{-1};

// Fails the chosen step of saving the settings file; the log is written.
int FailOneStep(vesk::common::CFileSystem::Operation operation, const char* path)
{
    const bool settings = std::string(path).find("Vesk.log") == std::string::npos;
    return settings && static_cast<int>(operation) == g_failingStep.load() ? ENOSPC : 0;
}

TEST(Configuration, EveryFailedStepOfASaveIsLoggedAndReported)
{
    using Op = vesk::common::CFileSystem::Operation;
    CConfiguration& c = CConfiguration::Instance();
    ASSERT_TRUE(c.UserSettings().SetMainWindowTop(1));
    const std::string log = CTestEnvironment::DataPath() + "/Vesk.log";
    const std::string reason = std::strerror(ENOSPC);
    const struct
    {
        Op step;
        std::string text;
    } cases[] = {
        {Op::Open, "mkstemp(\"" + DataFile() + ".tmpXXXXXX\") failed: " + reason},
        {Op::Write, "write(\"" + DataFile() + ".tmp"},
        {Op::Flush, "fsync(\"" + DataFile() + ".tmp"},
        {Op::Rename, "rename(\"" + DataFile() + ".tmp"},
        {Op::SyncFolder, "fsync(\"" + CTestEnvironment::DataPath() + "\") failed: " + reason},
    };
    vesk::common::CFileSystem::SetFaultHook(&FailOneStep);
    for (const auto& c2 : cases)
    {
        SCOPED_TRACE(c2.text);
        const std::size_t logBefore = CTestEnvironment::ReadFile(log).size();
        g_failingStep = static_cast<int>(c2.step);
        EXPECT_FALSE(c.UserSettings().SetMainWindowTop(2));
        EXPECT_FALSE(c.UserSettings().SetProxySettings(true, "a", "1", "u", "p"));
        g_failingStep = -1;
        const std::string written = CTestEnvironment::ReadFile(log).substr(logBefore);
        EXPECT_NE(written.find("Error <vesk::common::CIniFile::SetValues()>: Could not save "
                               "settings in \"" +
                               DataFile() + "\": " + c2.text),
                  std::string::npos)
            << written;
        EXPECT_NE(written.find(reason), std::string::npos) << written;
        EXPECT_EQ(written.find("Success"), std::string::npos) << written;
    }
    vesk::common::CFileSystem::SetFaultHook(nullptr);
    // Nothing of the failed saves is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(CTestEnvironment::DataPath()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_EQ(Stored("Settings", "Main Window Top"), "2"); // the renamed one before the sync
}
std::atomic<int> g_folderOperations{0};
std::atomic<int> g_folderFault{0};

// Counts the folders made (or asked for) and fails them with g_folderFault.
int CountFolders(vesk::common::CFileSystem::Operation operation, const char*)
{
    if (operation != vesk::common::CFileSystem::Operation::MakeDirectory)
        return 0;
    ++g_folderOperations;
    return g_folderFault.load();
}

struct SFolderHook
{
    SFolderHook() { vesk::common::CFileSystem::SetFaultHook(&CountFolders); }
    ~SFolderHook()
    {
        vesk::common::CFileSystem::SetFaultHook(nullptr);
        g_folderOperations = 0;
        g_folderFault = 0;
    }
};

TEST(Configuration, WritesFindTheFoldersOnceAndMakeAVanishedDataFolderAgain)
{
    CConfiguration& c = CConfiguration::Instance();
    {
        SFolderHook hook;
        EXPECT_TRUE(c.UserSettings().SetMainWindowTop(11));
        EXPECT_TRUE(c.UserSettings().SetProxySettings(true, "p", "1", "u", "pw"));
        EXPECT_TRUE(c.Registration().SetRegisterURLResource("r"));
        EXPECT_TRUE(c.Registration().SetNewInstallationIDChecksum("0123456789ABCDEF", "ck"));
        EXPECT_EQ(g_folderOperations.load(), 0);
    }

    // The data folder is removed while the program runs (as by an
    // uninstall): the next write makes it again, owner-only.
    std::filesystem::remove_all(CTestEnvironment::DataHome() + "/Larkmoor Zerazori");
    EXPECT_TRUE(c.UserSettings().SetMainWindowLeft(12));
    EXPECT_EQ(Mode(CTestEnvironment::DataHome() + "/Larkmoor Zerazori"), 0700u);
    EXPECT_EQ(Mode(CTestEnvironment::DataPath()), 0700u);
    EXPECT_EQ(Stored("Settings", "Main Window Left"), "12");

    // When it cannot be made, the write fails and the value holds in memory.
    std::filesystem::remove_all(CTestEnvironment::DataPath());
    {
        SFolderHook hook;
        g_folderFault = EACCES;
        EXPECT_FALSE(c.UserSettings().SetMainWindowLeft(13));
        EXPECT_FALSE(c.UserSettings().SetProxyPassword("other"));
    }
    EXPECT_EQ(c.UserSettings().GetMainWindowLeft(), 13);
    EXPECT_EQ(c.UserSettings().GetProxyPassword(), "other");
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

TEST(Configuration, WhileUnregisteredAWriteTakesUpARegistrationStoredMeanwhile)
{
    const auto early = CConfiguration::CreateDetached();
    EXPECT_EQ(early->Registration().GetInstallationID(), "");
    CConfiguration::CreateDetached()->Registration().SetNewInstallationIDChecksum(
        "0123456789ABCDEF", "ck-7");

    EXPECT_TRUE(early->UserSettings().SetProxyPassword("secret"));
    EXPECT_EQ(early->Registration().GetInstallationID(), "0123456789ABCDEF");
    EXPECT_EQ(early->Registration().GetChecksum(), "ck-7");
    // The password went under the installation key read back.
    EXPECT_EQ(CConfiguration::CreateDetached()->UserSettings().GetProxyPassword(), "secret");
}
} // namespace
