#include "alert-service/CAdminClient.h"

#include "alert-service/CFormData.h"

#include <httplib.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace vesk::service
{
namespace
{
constexpr std::string_view kScheme = "https://";
constexpr std::string_view kPlainScheme = "http://";

std::string ReadAll(const std::string& path)
{
    std::ostringstream text;
    if (path == "-")
    {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    text << in.rdbuf();
    return text.str();
}

int Answer(const httplib::Result& result, std::string& answer)
{
    if (!result)
    {
        answer = "no answer: " + httplib::to_string(result.error()) + "\n";
        return 0;
    }
    answer = result->body;
    return result->status;
}
} // namespace

CAdminClient::CAdminClient(std::string baseUrl, std::string caPath, std::string token)
    : m_caPath(std::move(caPath)), m_token(std::move(token))
{
    m_plain = baseUrl.rfind(kPlainScheme, 0) == 0;
    if (!m_plain && baseUrl.rfind(kScheme, 0) != 0)
        throw std::runtime_error("the service address must start with https:// or http://");
    std::string rest = baseUrl.substr(m_plain ? kPlainScheme.size() : kScheme.size());
    rest = rest.substr(0, rest.find('/'));
    const size_t colon = rest.rfind(':');
    m_host = rest.substr(0, colon);
    if (colon != std::string::npos)
        m_port = std::stoi(rest.substr(colon + 1));
    if (m_host.empty())
        throw std::runtime_error("the service address has no host");
}

int CAdminClient::Run(const std::string& command, const std::string& argument,
                      std::string& answer) const
{
    std::unique_ptr<httplib::ClientImpl> connection;
    if (m_plain)
        connection = std::make_unique<httplib::ClientImpl>(m_host, m_port);
    else
    {
        auto secure = std::make_unique<httplib::SSLClient>(m_host, m_port);
        secure->enable_server_certificate_verification(!m_caPath.empty());
        if (!m_caPath.empty())
            secure->set_ca_cert_path(m_caPath.c_str());
        connection = std::move(secure);
    }
    httplib::ClientImpl& client = *connection;
    if (!m_token.empty())
        client.set_bearer_token_auth(m_token.c_str());
    const char* form = "application/x-www-form-urlencoded";
    if (command == "push")
        return Answer(client.Post("/admin/push", ReadAll(argument), "text/plain"), answer);
    if (command == "fault")
        return Answer(client.Post("/admin/fault", argument, form), answer);
    if (command == "withdraw")
        return Answer(client.Post("/admin/withdraw", "id=" + CFormData::Encode(argument), form),
                      answer);
    if (command == "reset")
        return Answer(client.Post("/admin/reset", argument == "all" ? "scope=all" : "", form),
                      answer);
    std::string path = "/admin/" + command;
    if (command == "requests" && argument == "values")
        path += "?values=1";
    else if (command == "headlines" && !argument.empty())
        path += "?installId=" + CFormData::Encode(argument);
    return Answer(client.Get(path.c_str()), answer);
}

} // namespace vesk::service
