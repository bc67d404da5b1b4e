#pragma once

#include <string>
#include <sys/types.h>

namespace vesk::test
{

// A real HTTP proxy (tinyproxy) on an ephemeral loopback port, run from a
// generated configuration for as long as the object lives.
class CTinyproxy
{
public:
    // With a user name, the proxy asks for those Basic credentials.
    explicit CTinyproxy(const std::string& folder, const std::string& user = "",
                        const std::string& password = "");
    ~CTinyproxy();

    CTinyproxy(const CTinyproxy&) = delete;
    CTinyproxy& operator=(const CTinyproxy&) = delete;

    int Port() const { return m_port; }
    std::string PortText() const { return std::to_string(m_port); }
    // Everything the proxy logged so far.
    std::string Log() const;

private:
    void WaitUntilListening();
    void Stop();

    int m_port = -1;
    pid_t m_pid = -1;
    std::string m_logPath;
};

} // namespace vesk::test
