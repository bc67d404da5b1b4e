#include "protocol/win/CProxyInfo.h"

#include <utility>

namespace vesk::win
{

CProxyInfo::CProxyInfo(std::string address, std::string port, std::string userID,
                       std::string password)
    : m_address(std::move(address)), m_port(std::move(port)), m_userID(std::move(userID)),
      m_password(std::move(password))
{
}

std::string CProxyInfo::GetProxyName() const
{
    return m_address + ":" + m_port;
}

} // namespace vesk::win
