#pragma once

#include <string>

namespace vesk::service
{

// Sends one administration command to a running service.
class CAdminClient
{
public:
    // baseUrl "https://host:port" (or "http://" for a service behind a
    // front, on this machine); caPath "" skips certificate verification;
    // token "" sends no credentials.
    CAdminClient(std::string baseUrl, std::string caPath, std::string token = "");

    // Runs the command (see CCommandLine) and puts the service's answer (or
    // the transport error) into answer. Returns the HTTP status, 0 when no
    // answer came. Throws std::runtime_error for a push file that cannot be
    // read or an address that is not https://host:port.
    int Run(const std::string& command, const std::string& argument, std::string& answer) const;

private:
    std::string m_host;
    int m_port = 443;
    std::string m_caPath;
    std::string m_token;
    bool m_plain = false;
};

} // namespace vesk::service
