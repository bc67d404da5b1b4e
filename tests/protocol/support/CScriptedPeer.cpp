#include "protocol/support/CScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace vesk::test
{

CScriptedPeer::CScriptedPeer(std::string reply) : m_reply(std::move(reply))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe(m_stopPipe) != 0)
        throw std::runtime_error("scripted peer: cannot listen on loopback");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

CScriptedPeer::~CScriptedPeer()
{
    const char stop = 'x';
    (void)::write(m_stopPipe[1], &stop, 1);
    m_thread.join();
    for (int fd : m_held)
        ::close(fd);
    ::close(m_listener);
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
}

std::vector<std::string> CScriptedPeer::Heads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heads;
}

void CScriptedPeer::Serve()
{
    for (;;)
    {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0)
            return;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection >= 0)
            Answer(connection);
    }
}

void CScriptedPeer::Answer(int connection)
{
    if (m_reply.empty())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held.push_back(connection);
        return;
    }
    std::string head = ReadHead(connection);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heads.push_back(std::move(head));
    }
    (void)::send(connection, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

std::string CScriptedPeer::ReadHead(int connection) const
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos)
    {
        pollfd fds[2] = {{connection, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, 5000) <= 0 || (fds[1].revents & POLLIN) != 0)
            break;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
}

} // namespace vesk::test
