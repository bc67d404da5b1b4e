#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::win
{

// The fixed proxy of one transfer, as the user configured it.
class VESK_EXPORT CProxyInfo
{
public:
    CProxyInfo(std::string address, std::string port, std::string userID, std::string password);

    const std::string& GetAddress() const { return m_address; }
    const std::string& GetPort() const { return m_port; }
    const std::string& GetUserID() const { return m_userID; }
    const std::string& GetPassword() const { return m_password; }
    // address ":" port, the form the transport is given the proxy in.
    std::string GetProxyName() const;

private:
    std::string m_address;
    std::string m_port;
    std::string m_userID;
    std::string m_password;
};

} // namespace vesk::win
