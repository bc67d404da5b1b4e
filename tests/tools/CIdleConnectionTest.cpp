// Connections that never start TLS, or start it and stall, must not delay
// a real client: the service bounds the handshake and has threads to spare.

#include "tools/CServiceFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <vector>

namespace vesk::test
{
namespace
{
class CSocket
{
public:
    explicit CSocket(int port) : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to the service");
    }
    ~CSocket() { ::close(m_fd); }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    // The first bytes of a TLS record: a handshake that never goes on.
    void StartTls() const
    {
        const unsigned char record[] = {0x16, 0x03, 0x01, 0x02, 0x00, 0x01};
        if (::send(m_fd, record, sizeof record, MSG_NOSIGNAL) != sizeof record)
            throw std::runtime_error("cannot send");
    }
    // True when the service closed the connection within the time.
    bool ClosedWithin(std::chrono::milliseconds time) const
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(time.count())) <= 0)
            return false;
        char byte = 0;
        return ::recv(m_fd, &byte, 1, 0) <= 0;
    }

private:
    int m_fd;
};

using IdleConnectionTest = CServiceFixture;

TEST_F(IdleConnectionTest, SilentAndStalledConnectionsDoNotDelayAPollAndStalledOnesAreClosed)
{
    const Enrolment who = Enroll();
    std::vector<std::unique_ptr<CSocket>> silent;
    std::vector<std::unique_ptr<CSocket>> stalled;
    for (int i = 0; i < 200; ++i)
        silent.push_back(std::make_unique<CSocket>(Service().Port()));
    for (int i = 0; i < 40; ++i)
    {
        stalled.push_back(std::make_unique<CSocket>(Service().Port()));
        stalled.back()->StartTls();
    }
    const auto start = std::chrono::steady_clock::now();
    const httplib::Result result = Post("/vesk/service", Keys("getMessages", who));
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("a poll beside 200 silent and 40 stalled connections: %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    ASSERT_TRUE(result);
    EXPECT_EQ(200, result->status);
    EXPECT_LT(took, std::chrono::milliseconds(500));

    // The handshake bound (3 s) ends the stalled ones, with a margin for a
    // loaded machine.
    for (const auto& socket : stalled)
        EXPECT_TRUE(socket->ClosedWithin(std::chrono::seconds(8)));
}

} // namespace
} // namespace vesk::test
