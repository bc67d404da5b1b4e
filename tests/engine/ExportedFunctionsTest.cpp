// The two plain exported functions, called directly and through veskctl.
#include "CServiceFixture.h"
#include "EngineTestSupport.h"

#include "config/CConfiguration.h"
#include "diagnostics/CTemporaryFile.h"
#include "engine/ExportedFunctions.h"
#include "engine/StaleTemporaryFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

extern char** environ;

using vesk::common::CConfiguration;
using namespace vesk::test;
namespace fs = std::filesystem;

namespace
{
struct SRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string VeskctlProgram()
{
    return std::string(VESK_BINARY_DIR) + "/bin/veskctl";
}

// Runs veskctl with the arguments (no shell) and the given standard input.
SRun RunVeskctl(const std::vector<std::string>& args, const std::string& input = "")
{
    const std::string program = VeskctlProgram();
    const std::string in = CTestEnvironment::Root() + "/veskctl.in";
    const std::string out = CTestEnvironment::Root() + "/veskctl.out";
    const std::string err = CTestEnvironment::Root() + "/veskctl.err";
    CTestEnvironment::WriteFile(in, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> storage = args;
    storage.insert(storage.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    SRun run;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        waitpid(child, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = CTestEnvironment::ReadFile(out);
    run.err = CTestEnvironment::ReadFile(err);
    return run;
}

struct SProxy
{
    bool use;
    std::string address, port, user, password;
    bool operator==(const SProxy&) const = default;
};

// The proxy settings as the next start of the program reads them.
SProxy StoredProxy()
{
    const auto configuration = CConfiguration::CreateDetached();
    return {configuration->UserSettings().GetUseProxy(),
            configuration->UserSettings().GetProxyAddress(),
            configuration->UserSettings().GetProxyPort(),
            configuration->UserSettings().GetProxyUserID(),
            configuration->UserSettings().GetProxyPassword()};
}

// Sets a file's times back, as if it had been left there a while ago.
void AgeFile(const std::string& path, long seconds)
{
    const utimbuf times{std::time(nullptr) - seconds, std::time(nullptr) - seconds};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

std::string MakerFolder()
{
    return CTestEnvironment::DataHome() + "/Larkmoor Zerazori";
}

TEST(SaveProxySettings, OnlyAnExactOneSwitchesTheProxyOn)
{
    CConfiguration::Instance(); // the data folder exists
    const SProxy off{false, "", "", "", ""};
    for (const char* first : {"0", "1x", "", " 1", "true"})
    {
        SCOPED_TRACE(first);
        EXPECT_EQ(SaveProxySettings(first, "proxy.example", "8080", "u", "p"), 1);
        EXPECT_EQ(StoredProxy(), off);
    }
    EXPECT_EQ(SaveProxySettings("1", nullptr, "8080", "u", "p"), 1);
    EXPECT_EQ(SaveProxySettings("1", "proxy.example", "8080", "u", nullptr), 1);
    EXPECT_EQ(SaveProxySettings(nullptr, "proxy.example", "8080", "u", "p"), 1);
    EXPECT_EQ(StoredProxy(), off);

    EXPECT_EQ(SaveProxySettings("1", " proxy.example ", "8080", "", ""), 1);
    EXPECT_EQ(StoredProxy(), (SProxy{true, "proxy.example", "8080", "", ""}));
    EXPECT_EQ(SaveProxySettings("1", "p2.example", "3128", "alice", "s3cret"), 1);
    EXPECT_EQ(StoredProxy(), (SProxy{true, "p2.example", "3128", "alice", "s3cret"}));
    // The password is not kept in clear text.
    const std::string data =
        CTestEnvironment::ReadFile(CConfiguration::Instance().Paths().GetConfiguration2Filename());
    EXPECT_EQ(data.find("s3cret"), std::string::npos);
}

TEST(UnRegister, WithoutAServiceItStillRemovesTheMakerFolderAndNothingElse)
{
    CConfiguration& configuration = CConfiguration::Instance();
    RegisterInstallation();
    WriteHeadlines(MakeHeadline("H1", "Gone soon"));
    const std::string readOnly = configuration.Paths().GetDataPath() + "/Updates/read-only.dat";
    CTestEnvironment::WriteFile(readOnly, "x");
    fs::permissions(readOnly, fs::perms::owner_read, fs::perm_options::replace);
    const std::string neighbour = CTestEnvironment::DataHome() + "/Other Maker/keep.txt";
    fs::create_directories(fs::path(neighbour).parent_path());
    CTestEnvironment::WriteFile(neighbour, "keep");
    ASSERT_TRUE(fs::exists(MakerFolder() + "/Vesk/Vesk.dat"));

    EXPECT_EQ(UnRegister(), 0);
    EXPECT_FALSE(fs::exists(MakerFolder()));
    EXPECT_EQ(CTestEnvironment::ReadFile(neighbour), "keep");
    EXPECT_TRUE(fs::exists(CTestEnvironment::ProgramDir() + "/Vesk.ini"));
}

TEST(Veskctl, HelpUsageErrorsAndExitCodes)
{
    const SRun help = RunVeskctl({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("veskctl set-proxy 1 ADDRESS PORT USER PASSWORD"), std::string::npos);

    struct SCase
    {
        std::vector<std::string> args;
        const char* message;
    };
    const SCase cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"unregister", "now"}, "unregister takes no arguments"},
        {{"set-proxy", "1", "proxy.example"}, "set-proxy takes five arguments"},
        {{"set-proxy", "0", "proxy.example", "8080", "", ""}, "must be 1"},
        {{"set-proxy", "1x", "proxy.example", "8080", "", ""}, "must be 1"},
        {{"set-proxy", "1", "", "8080", "", ""}, "needs a proxy ADDRESS"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        const SRun run = RunVeskctl(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage:"), std::string::npos);
    }
    EXPECT_FALSE(StoredProxy().use);
}

// Sets the locale variables for the veskctl runs of a scope, and puts the
// earlier values back after.
class CLocaleEnvironment
{
public:
    CLocaleEnvironment(const char* language, const char* all, const char* lang)
    {
        for (const auto& [name, value] : {std::pair{"LANGUAGE", language}, std::pair{"LC_ALL", all},
                                          std::pair{"LC_MESSAGES", ""}, std::pair{"LANG", lang}})
        {
            const char* before = std::getenv(name);
            m_saved.emplace_back(name, before != nullptr ? std::optional<std::string>(before)
                                                         : std::nullopt);
            if (*value != '\0')
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~CLocaleEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(Veskctl, SpeaksTheLanguageTheDesktopClientWouldChoose)
{
    const struct
    {
        const char* language;
        const char* all;
        const char* lang;
        const char* unknown; // the message for an unknown command
        const char* usage;   // the usage text's first line
    } cases[] = {
        {"", "", "C.UTF-8", "unknown command 'frob'", "Usage:"},
        // A language whose locale is not installed here all the same.
        {"", "", "de_DE.UTF-8",
         "unbekannter Befehl \xE2\x80\x9E"
         "frob\xE2\x80\x9C",
         "Aufruf:"},
        {"es:fr", "", "de_DE.UTF-8", "commande inconnue \xC2\xAB frob \xC2\xBB", "Utilisation :"},
        {"", "fr_CA.UTF-8", "de_DE.UTF-8", "commande inconnue", "Utilisation :"},
        // LANGUAGE does not count under the C locale, nor an unshipped one.
        {"de", "", "C", "unknown command 'frob'", "Usage:"},
        {"it", "", "es_ES.UTF-8", "unknown command 'frob'", "Usage:"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + c.all + " " + c.lang);
        const CLocaleEnvironment environment(c.language, c.all, c.lang);
        const SRun run = RunVeskctl({"frob"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(std::string("veskctl: ") + c.unknown), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("\n\n") + c.usage + "\n"), std::string::npos) << run.err;
        // The version line is the same in every language.
        EXPECT_EQ(RunVeskctl({"--version"}).out.rfind("veskctl (VESK!) ", 0), 0u);
    }
}

TEST(Veskctl, SetProxyStoresTheSettingsWithThePasswordFromStandardInput)
{
    const SRun run =
        RunVeskctl({"set-proxy", "1", "proxy.example", "8080", "bob", "-"}, "pa ss;$(word)\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StoredProxy(), (SProxy{true, "proxy.example", "8080", "bob", "pa ss;$(word)"}));

    // Without a usable program-folder INI nothing can be stored: said so,
    // and the log it points to says why.
    const std::string log = CConfiguration::Instance().Paths().GetLogFilename();
    CTestEnvironment::WriteProgramIni("[Configuration]\n");
    const std::size_t logBefore = CTestEnvironment::ReadFile(log).size();
    const SRun broken = RunVeskctl({"set-proxy", "1", "other.example", "3128", "", ""});
    EXPECT_EQ(broken.exitCode, 3);
    EXPECT_NE(broken.err.find("could not be stored (see the log)"), std::string::npos);
    EXPECT_NE(CTestEnvironment::ReadFile(log).substr(logBefore).find("Error <"), std::string::npos);
}

TEST(Veskctl, UnregisterWithTheServiceDownSaysSoAndRemovesOnlyTheLocalData)
{
    RegisterInstallation();
    ASSERT_TRUE(fs::exists(MakerFolder()));
    const SRun run = RunVeskctl({"unregister"});
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_NE(run.err.find("could not be reached or gave no readable answer (Couldn't connect"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("only the local data was deleted"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("confirmed"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(MakerFolder()));
}

std::vector<std::string> SetProxyArgs(const SProxy& proxy)
{
    return {"set-proxy", "1", proxy.address, proxy.port, proxy.user, proxy.password};
}

// Runs veskctl as a process that may write at most `bytes` bytes to any file,
// as on a full disk: further writes fail with EFBIG. Its exit code.
int RunVeskctlWithFileSizeLimit(const std::vector<std::string>& args, rlim_t bytes)
{
    std::vector<std::string> storage = args;
    storage.insert(storage.begin(), VeskctlProgram());
    std::vector<char*> argv;
    for (std::string& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        const rlimit limit{bytes, bytes};
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Veskctl, FailedSaveExitsNonZeroAlsoWhenTheStoredValuesAreAlreadyEqual)
{
    const SProxy a{true, "a.example", "1111", "alice", "pw-a"};
    const SProxy b{true, "b.example", "2222", "bob", "pw-b"};
    ASSERT_EQ(RunVeskctl(SetProxyArgs(a)).exitCode, 0);
    const std::string data = CConfiguration::Instance().Paths().GetConfiguration2Filename();
    const std::string before = CTestEnvironment::ReadFile(data);

    // Nothing new can be written: the same values again are not "switched on".
    EXPECT_EQ(RunVeskctlWithFileSizeLimit(SetProxyArgs(a), 8), 3);
    EXPECT_EQ(RunVeskctlWithFileSizeLimit(SetProxyArgs(b), 8), 3);
    EXPECT_EQ(CTestEnvironment::ReadFile(data), before);
    EXPECT_EQ(StoredProxy(), a);

    // A value the settings file cannot hold whole is not reported as stored.
    SProxy tooLong = a;
    tooLong.address = std::string(300, 'x') + ".example";
    EXPECT_EQ(RunVeskctl(SetProxyArgs(tooLong)).exitCode, 3);
}

TEST(Veskctl, KilledSetProxyLeavesAllOldOrAllNewValuesAndNoLeftoverAfterTheSweep)
{
    const SProxy a{true, "a.example", "1111", "alice", "pw-a"};
    const SProxy b{true, "b.example", "2222", "bob", "pw-b"};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunVeskctl(SetProxyArgs(a)).exitCode, 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> delay(0, runTime.count() * 6 / 5);
    int mixed = 0;
    for (int trial = 0; trial < 200; ++trial)
    {
        std::vector<std::string> args = SetProxyArgs(trial % 2 == 0 ? b : a);
        args.insert(args.begin(), VeskctlProgram());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const SProxy stored = StoredProxy();
        if (!(stored == a) && !(stored == b))
            ++mixed;
    }
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(mixed, 0);

    // What the kills left behind nobody holds: the sweep removes all of it.
    vesk::common::RemoveStaleTemporaryFiles(CConfiguration::Instance(), 0);
    for (const auto& entry : fs::directory_iterator(CTestEnvironment::DataPath()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Another process of the user (this test) saves a setting every few
// milliseconds while veskctl stores the proxy again and again: every save
// that reports success is what the file holds afterwards, on both sides.
TEST(Veskctl, SetProxyBesideAnotherWritingProcessLosesNothing)
{
    const char* rounds = std::getenv("VESK_TWO_WRITERS_ROUNDS"); // for measuring more
    const int roundCount = rounds != nullptr ? std::atoi(rounds) : 40;
    CConfiguration& configuration = CConfiguration::Instance();
    std::atomic<bool> stop{false};
    std::atomic<int> lastLeft{0};
    std::atomic<int> failedSaves{0};
    std::thread writer(
        [&]
        {
            for (int left = 1; !stop; ++left)
            {
                if (configuration.UserSettings().SetMainWindowLeft(left))
                    lastLeft = left;
                else
                    ++failedSaves;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    int failed = 0;
    int lost = 0;
    for (int round = 0; round < roundCount; ++round)
    {
        const std::string n = std::to_string(round);
        const SProxy proxy{true, "p" + n + ".example", std::to_string(1000 + round), "u" + n,
                           "pw" + n};
        const SRun run = RunVeskctl(SetProxyArgs(proxy));
        if (run.exitCode != 0)
            ++failed;
        else if (!(StoredProxy() == proxy))
            ++lost;
    }
    stop = true;
    writer.join();
    std::printf("%d rounds: %d failed, %d lost; the other writer: %d saves, %d failed\n",
                roundCount, failed, lost, lastLeft.load(), failedSaves.load());
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(CConfiguration::CreateDetached()->UserSettings().GetMainWindowLeft(),
              lastLeft.load());
}

TEST(Veskctl, SetProxySweepsWhatAKilledRunLeftAndNoLiveFile)
{
    const std::string data = CTestEnvironment::DataPath();
    CConfiguration& configuration = CConfiguration::Instance();
    const std::vector<std::string> stale = {"Vesk.dat.tmpA1b2C3", "Headlines.dat.tmpQwErTy",
                                            "systray-Zz09aB.xml"};
    for (const std::string& name : stale)
    {
        CTestEnvironment::WriteFile(data + "/" + name, "x");
        AgeFile(data + "/" + name, 3600);
    }
    vesk::common::CTemporaryFile held;
    ASSERT_EQ(held.Create(configuration.Paths().GetConfiguration2Filename() + ".tmpXXXXXX"), 0);
    AgeFile(held.GetName(), 3600);
    CTestEnvironment::WriteFile(data + "/Vesk.dat.tmpYoung1", "just made");

    const SRun run = RunVeskctl(SetProxyArgs({true, "p.example", "8080", "", ""}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(data + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(held.GetName()));
    EXPECT_TRUE(fs::exists(data + "/Vesk.dat.tmpYoung1"));
}

using VeskctlWithService = CServiceFixture;

// The exit code says what the service made of the request; the local data
// goes in every case.
TEST_F(VeskctlWithService, UnregisterExitsZeroOnlyWhenTheServiceConfirmed)
{
    struct SCase
    {
        const char* fault; // answers the unregister request; empty: none
        bool serviceForgets;
        int exitCode;
        const char* message;
    };
    // wrong-root and malformed-xml spoil the answer of a request the
    // service did carry out: the tool cannot know, and says so.
    const SCase cases[] = {
        {"", true, 0, "The alert service confirmed the unregistration."},
        {"mode=status-value&value=2", false, 1, "it answered with code 302"},
        {"mode=wrong-root", true, 1, "it answered with code 4"},
        {"mode=empty-body", false, 1, "its answer held no status"},
        {"mode=http-status&code=503", false, 4, "could not be reached or gave no readable answer"},
        {"mode=malformed-xml", true, 4, "it may still count this installation as registered"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fault);
        if (*c.fault != '\0')
            Fault(std::string(c.fault) + "&action=unregister&times=1");
        const std::string id = EnrollDirectly();
        const std::size_t requests = Requests("unregister");

        const SRun run = RunVeskctl({"unregister"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(c.message), std::string::npos) << run.out << run.err;
        EXPECT_EQ(Requests("unregister"), requests + 1);
        EXPECT_EQ(m_service->Registrations().Find(id).has_value(), !c.serviceForgets);
        EXPECT_FALSE(fs::exists(MakerFolder()));
    }
}
} // namespace
