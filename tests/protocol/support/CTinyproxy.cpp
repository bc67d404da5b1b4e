#include "protocol/support/CTinyproxy.h"

#include "support/CTestEnvironment.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vesk::test
{
namespace
{
sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port that was free a moment ago; the proxy binds it right after.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("tinyproxy: no free loopback port");
    ::close(fd);
    return ntohs(address.sin_port);
}

bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

std::string Configuration(int port, const std::string& user, const std::string& password)
{
    std::string text = "Port " + std::to_string(port) +
                       "\n"
                       "Listen 127.0.0.1\n"
                       "Timeout 30\n"
                       "LogLevel Connect\n"
                       "MaxClients 20\n"
                       "Allow 127.0.0.1\n";
    if (!user.empty())
        text += "BasicAuth " + user + " " + password + "\n";
    return text;
}
} // namespace

CTinyproxy::CTinyproxy(const std::string& folder, const std::string& user,
                       const std::string& password)
    : m_port(FreeLoopbackPort()), m_logPath(folder + "/tinyproxy.log")
{
    const std::string configPath = folder + "/tinyproxy.conf";
    CTestEnvironment::WriteFile(configPath, Configuration(m_port, user, password));
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("tinyproxy: fork failed");
    if (m_pid == 0)
    {
        const int log = ::open(m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execlp("tinyproxy", "tinyproxy", "-d", "-c", configPath.c_str(), nullptr);
        ::_exit(127);
    }
    try
    {
        WaitUntilListening();
    }
    catch (...)
    {
        Stop();
        throw;
    }
}

CTinyproxy::~CTinyproxy()
{
    Stop();
}

void CTinyproxy::Stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string CTinyproxy::Log() const
{
    return CTestEnvironment::ReadFile(m_logPath);
}

void CTinyproxy::WaitUntilListening()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Accepts(m_port))
    {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_pid = -1;
            throw std::runtime_error("tinyproxy did not start (is it installed?): " + Log());
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("tinyproxy does not listen: " + Log());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace vesk::test
