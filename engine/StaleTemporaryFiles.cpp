#include "engine/StaleTemporaryFiles.h"

#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CTemporaryFile.h"
#include "diagnostics/CVeskLogger.h"
#include "protocol/CMessageServiceAgent.h"

#include <cctype>
#include <filesystem>
#include <set>

namespace vesk::common
{
namespace
{
constexpr std::size_t kUniqueLength = 6;

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// text[at, at + 6) is what mkstemp puts in place of "XXXXXX".
bool IsUniquePart(const std::string& text, std::size_t at)
{
    if (text.size() < at + kUniqueLength)
        return false;
    for (std::size_t i = at; i < at + kUniqueLength; ++i)
        if (std::isalnum(static_cast<unsigned char>(text[i])) == 0)
            return false;
    return true;
}

// name is prefix + "XXXXXX" + suffix.
bool MatchesPattern(const std::string& name, const std::string& prefix, const std::string& suffix)
{
    return !prefix.empty() && name.size() == prefix.size() + kUniqueLength + suffix.size() &&
           name.compare(0, prefix.size(), prefix) == 0 && IsUniquePart(name, prefix.size()) &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

bool IsTemporaryNameOf(const std::string& name, const std::string& settingsName,
                       const std::string& headlinesName, const std::string& displayableName,
                       const std::string& messagesName)
{
    for (const std::string* file : {&settingsName, &headlinesName, &displayableName})
        if (MatchesPattern(name, *file + ".tmp", ""))
            return true;
    // Earlier versions saved the headline files through one fixed name.
    if (name == headlinesName + ".tmp" || name == displayableName + ".tmp")
        return true;
    std::size_t suffixLength = 0;
    const std::string pattern = CMessageServiceAgent::MakeUniquePattern(messagesName, suffixLength);
    const std::size_t x = pattern.size() - suffixLength - kUniqueLength;
    return MatchesPattern(name, pattern.substr(0, x),
                          pattern.substr(pattern.size() - suffixLength));
}

int RemoveStaleTemporaryFiles(const CConfiguration& configuration, long minimumAgeSeconds)
{
    const std::string settings = BaseName(configuration.Paths().GetConfiguration2Filename());
    const std::string headlines = BaseName(configuration.Paths().GetHeadlinesFilename());
    const std::string displayable =
        BaseName(configuration.Paths().GetDisplayableHeadlinesFilename());
    const std::string messages = BaseName(configuration.Paths().GetMessagesFilename());
    const auto matches = [&](const std::string& name)
    { return IsTemporaryNameOf(name, settings, headlines, displayable, messages); };

    std::set<std::string> folders;
    for (const std::string* file : {&configuration.Paths().GetConfiguration2Filename(),
                                    &configuration.Paths().GetHeadlinesFilename(),
                                    &configuration.Paths().GetDisplayableHeadlinesFilename(),
                                    &configuration.Paths().GetMessagesFilename()})
    {
        if (file->empty())
            continue;
        std::string folder =
            std::filesystem::path(CFileSystem::ParentFolder(*file)).lexically_normal().string();
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        folders.insert(folder);
    }
    int total = 0;
    for (const std::string& folder : folders)
    {
        const int removed = CTemporaryFile::RemoveStale(folder, matches, minimumAgeSeconds);
        if (removed > 0)
            CVeskLogger("vesk::common::RemoveStaleTemporaryFiles", SeverityNote)
                .LogEvent("Removed %d temporary files that an earlier run left in \"%s\"", removed,
                          folder.c_str());
        total += removed;
    }
    return total;
}

} // namespace vesk::common
