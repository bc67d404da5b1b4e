#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vesk::service
{

// Who may use the administration interface: a file of "NAME:TOKEN" lines
// (comments start with "#"), each token at least kMinimumToken characters.
// A request proves itself with "Authorization: Bearer TOKEN"; the name goes
// into the audit log. Tokens never appear in logs or answers.
class CAdminCredentials
{
public:
    static constexpr size_t kMinimumToken = 16;

    // Throws std::runtime_error naming the file and line of a mistake, or a
    // file others than its owner may read.
    static CAdminCredentials Load(const std::string& path);

    // The name the header's token belongs to.
    std::optional<std::string> Check(const std::string& authorization) const;
    bool IsEmpty() const { return m_entries.empty(); }

    // The first token of a file, for the administration client.
    static std::string FirstToken(const std::string& path);

private:
    struct SEntry
    {
        std::string name;
        std::string token;
    };
    std::vector<SEntry> m_entries;
};

} // namespace vesk::service
