// The vesk-alert-service program as a separate process: what it prints and
// writes, its administration commands, and a clean stop on SIGTERM.

#include "alert-service/CCertificate.h"
#include "support/CTestEnvironment.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace vesk::test
{
namespace
{
using ::testing::HasSubstr;

const std::string kProgram = std::string(VESK_BINARY_DIR) + "/bin/vesk-alert-service";

// A child process whose standard output the test reads.
class CChild
{
public:
    explicit CChild(std::vector<std::string> arguments)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        arguments.insert(arguments.begin(), kProgram);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int failed =
            posix_spawn(&m_pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        m_out = pipeFds[0];
        if (failed != 0)
            throw std::runtime_error("cannot start " + kProgram);
    }
    ~CChild()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        ::close(m_out);
    }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    // Everything printed until the child closes its output or the time is up.
    std::string ReadLine(std::chrono::milliseconds limit)
    {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
        {
            pollfd ready{m_out, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            char buffer[256];
            const ssize_t got = ::read(m_out, buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

    void Signal(int number) const { ::kill(m_pid, number); }

    int Wait()
    {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

// Runs the program to its end; returns its exit code and output.
int RunProgram(std::vector<std::string> arguments, std::string& output)
{
    CChild child(std::move(arguments));
    output = child.ReadLine(std::chrono::seconds(30));
    std::string more;
    while (!(more = child.ReadLine(std::chrono::seconds(5))).empty())
        output += more;
    const int status = child.Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramTest, ServesAnnouncesItselfTakesAdminCommandsAndStopsOnSigterm)
{
    const std::string dir = CTestEnvironment::Root() + "/program-test";
    std::filesystem::create_directories(dir);
    const std::string portFile = dir + "/port";
    const std::string ca = dir + "/ca.pem";
    CChild service({"--port", "0", "--port-file", portFile, "--write-ca", ca, "--state",
                    dir + "/state.txt", "--fault", "mode=maintenance&action=getMessages"});

    const std::string line = service.ReadLine(std::chrono::seconds(30));
    const std::string prefix = "listening on https://127.0.0.1:";
    ASSERT_EQ(0u, line.rfind(prefix, 0)) << line;
    const std::string port = line.substr(prefix.size());
    ASSERT_GT(port.size(), 1u);
    EXPECT_EQ(std::string::npos, port.find_first_not_of("0123456789\n")) << line;
    EXPECT_EQ(port, CTestEnvironment::ReadFile(portFile));
    EXPECT_THAT(CTestEnvironment::ReadFile(ca), HasSubstr("-----BEGIN CERTIFICATE-----"));

    const std::string headline = dir + "/headline.txt";
    CTestEnvironment::WriteFile(headline, "[live]\ntype = offer\npriority = 1\n"
                                          "activation-text = Live!\nactivation-new = 0\n"
                                          "activation-old = 1m\nexpiration = 2m\n"
                                          "deactivation = 3m\n");
    const std::vector<std::string> admin = {"admin", "--port-file", portFile, "--ca", ca};
    const auto command = [&admin](std::vector<std::string> words, std::string& output)
    {
        std::vector<std::string> arguments = admin;
        arguments.insert(arguments.end(), words.begin(), words.end());
        return RunProgram(arguments, output);
    };
    std::string output;
    EXPECT_EQ(0, command({"push", headline}, output));
    EXPECT_EQ("pushed live\n", output);
    EXPECT_EQ(0, command({"headlines"}, output));
    EXPECT_THAT(output, HasSubstr("live\toffer\tnew\t"));
    EXPECT_EQ(0, command({"faults"}, output));
    EXPECT_THAT(output, HasSubstr("mode=maintenance&action=getMessages"));
    EXPECT_EQ(0, command({"fault", "mode=empty-body&times=1"}, output));
    EXPECT_EQ(0, command({"reset"}, output));
    service::CCertificate::Generate().WriteCertificatePem(dir + "/other.pem");
    EXPECT_EQ(1,
              RunProgram({"admin", "--url", "https://127.0.0.1:" + port.substr(0, port.size() - 1),
                          "--ca", dir + "/other.pem", "faults"},
                         output))
        << "an untrusted certificate fails";

    service.Signal(SIGTERM);
    const int status = service.Wait();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST(ProgramTest, ExplainsWrongUsage)
{
    std::string output;
    EXPECT_EQ(2, RunProgram({"--port", "x"}, output));
    EXPECT_EQ(0, RunProgram({"--help"}, output));
    EXPECT_THAT(output, HasSubstr("usage: vesk-alert-service"));
}

} // namespace
} // namespace vesk::test
