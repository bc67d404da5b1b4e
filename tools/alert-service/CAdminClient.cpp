#include "alert-service/CAdminClient.h"

#include "alert-service/CFormData.h"

#include <httplib.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace vesk::service
{
namespace
{
constexpr std::string_view kScheme = "https://";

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

CAdminClient::CAdminClient(std::string baseUrl, std::string caPath) : m_caPath(std::move(caPath))
{
    if (baseUrl.rfind(kScheme, 0) != 0)
        throw std::runtime_error("the service address must start with https://");
    std::string rest = baseUrl.substr(kScheme.size());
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
    httplib::SSLClient client(m_host, m_port);
    client.enable_server_certificate_verification(!m_caPath.empty());
    if (!m_caPath.empty())
        client.set_ca_cert_path(m_caPath.c_str());
    const char* form = "application/x-www-form-urlencoded";
    if (command == "push")
        return Answer(client.Post("/admin/push", ReadAll(argument), "text/plain"), answer);
    if (command == "fault")
        return Answer(client.Post("/admin/fault", argument, form), answer);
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
