#include "alert-service/CAdminCredentials.h"

#include <openssl/crypto.h>

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace vesk::service
{
namespace
{
constexpr std::string_view kBearer = "Bearer ";

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}
} // namespace

CAdminCredentials CAdminCredentials::Load(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error(path + ": cannot be read");
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw std::runtime_error(path + ": others than its owner may read it (chmod 600)");
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    CAdminCredentials credentials;
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number)
    {
        line = Trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t colon = line.find(':');
        const std::string where = path + ":" + std::to_string(number);
        if (colon == 0 || colon == std::string::npos)
            throw std::runtime_error(where + ": not NAME:TOKEN");
        SEntry entry{line.substr(0, colon), line.substr(colon + 1)};
        if (entry.token.size() < kMinimumToken)
            throw std::runtime_error(where + ": the token is shorter than " +
                                     std::to_string(kMinimumToken) + " characters");
        credentials.m_entries.push_back(std::move(entry));
    }
    if (credentials.m_entries.empty())
        throw std::runtime_error(path + ": no credentials in it");
    return credentials;
}

std::optional<std::string> CAdminCredentials::Check(const std::string& authorization) const
{
    if (authorization.rfind(kBearer, 0) != 0)
        return std::nullopt;
    const std::string token = authorization.substr(kBearer.size());
    std::optional<std::string> name;
    // Every entry is compared, each in constant time, so the answer's timing
    // tells nothing about how much of a token was right.
    for (const SEntry& entry : m_entries)
    {
        if (entry.token.size() == token.size() &&
            CRYPTO_memcmp(entry.token.data(), token.data(), token.size()) == 0 && !name)
            name = entry.name;
    }
    return name;
}

std::string CAdminCredentials::FirstToken(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        line = Trimmed(line);
        const size_t colon = line.find(':');
        if (!line.empty() && line.front() != '#' && colon != std::string::npos)
            return line.substr(colon + 1);
    }
    throw std::runtime_error(path + ": no NAME:TOKEN line in it");
}

} // namespace vesk::service
