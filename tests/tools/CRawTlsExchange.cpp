#include "tools/CRawTlsExchange.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace vesk::test
{
namespace
{
using Clock = std::chrono::steady_clock;

struct ContextFree
{
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SslFree
{
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

class CSocket
{
public:
    explicit CSocket(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    ~CSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

std::chrono::milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Reads what is there; false once the connection has ended.
bool ReadSome(SSL* ssl, std::string& into)
{
    char buffer[4096];
    const int got = SSL_read(ssl, buffer, sizeof buffer);
    if (got > 0)
    {
        into.append(buffer, static_cast<size_t>(got));
        return true;
    }
    const int error = SSL_get_error(ssl, got);
    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
}

void Note(CRawTlsExchange& exchange, std::string& received, Clock::time_point start)
{
    if (exchange.headAfter.count() < 0)
    {
        const size_t blank = received.find("\r\n\r\n");
        if (blank == std::string::npos)
            return;
        exchange.headAfter = Since(start);
        exchange.head = received.substr(0, blank + 2);
        received.erase(0, blank + 4);
    }
    if (!received.empty() && exchange.firstBodyAfter.count() < 0)
        exchange.firstBodyAfter = Since(start);
    exchange.body += received;
    received.clear();
}
} // namespace

CRawTlsExchange CRawTlsExchange::Get(int port, const std::string& target,
                                     std::chrono::milliseconds deadline)
{
    CSocket socket(port);
    std::unique_ptr<SSL_CTX, ContextFree> context(SSL_CTX_new(TLS_client_method()));
    std::unique_ptr<SSL, SslFree> ssl(SSL_new(context.get()));
    SSL_set_fd(ssl.get(), socket.Fd());
    if (SSL_connect(ssl.get()) != 1)
        throw std::runtime_error("TLS handshake failed");
    const std::string request = "GET " + target +
                                " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\n\r\n";
    SSL_write(ssl.get(), request.data(), static_cast<int>(request.size()));
    const Clock::time_point start = Clock::now();
    CRawTlsExchange exchange;
    std::string received;
    while (Since(start) < deadline)
    {
        pollfd ready{socket.Fd(), POLLIN, 0};
        if (SSL_pending(ssl.get()) == 0 && ::poll(&ready, 1, 20) == 0)
            continue;
        const bool open = ReadSome(ssl.get(), received);
        Note(exchange, received, start);
        if (!open)
        {
            exchange.closedByServer = true;
            exchange.endAfter = Since(start);
            break;
        }
    }
    ERR_clear_error();
    return exchange;
}

long long CRawTlsExchange::ContentLength() const
{
    const std::string key = "Content-Length: ";
    const size_t at = head.find(key);
    if (at == std::string::npos)
        return -1;
    return std::stoll(head.substr(at + key.size()));
}

} // namespace vesk::test
