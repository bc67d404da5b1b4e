#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk::test
{

// A bare TCP peer on an ephemeral loopback port. It records the head of
// every request it receives (up to the first blank line) and answers each
// with a fixed reply, then closes. With an empty reply it says nothing and
// holds the connection open until destroyed, like a server that hangs.
class CScriptedPeer
{
public:
    explicit CScriptedPeer(std::string reply);
    ~CScriptedPeer();

    CScriptedPeer(const CScriptedPeer&) = delete;
    CScriptedPeer& operator=(const CScriptedPeer&) = delete;

    int Port() const { return m_port; }
    std::string PortText() const { return std::to_string(m_port); }
    std::vector<std::string> Heads() const;

private:
    void Serve();
    void Answer(int connection);
    std::string ReadHead(int connection) const;

    std::string m_reply;
    int m_listener = -1;
    int m_stopPipe[2] = {-1, -1};
    int m_port = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_heads;
    std::vector<int> m_held;
};

} // namespace vesk::test
