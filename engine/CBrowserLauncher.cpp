#include "engine/CBrowserLauncher.h"

#include "diagnostics/CVeskLogger.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vesk::common
{
namespace
{
constexpr const char* kFunctionName = "vesk::common::CBrowserLauncher::Open";
constexpr const char* kDefaultOpener = "xdg-open";

std::mutex g_openerLock;
std::string g_opener;

std::string Opener()
{
    std::lock_guard<std::mutex> guard(g_openerLock);
    return g_opener.empty() ? std::string(kDefaultOpener) : g_opener;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

bool HasControlCharacters(const std::string& text)
{
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

// The opener may live as long as the browser it starts; a thread of its own
// collects its exit status so that it leaves no zombie behind.
void ReapInBackground(pid_t child)
{
    std::thread(
        [child]
        {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
}
} // namespace

bool CBrowserLauncher::IsOpenableUrl(const std::string& url)
{
    const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
    return web && !HasControlCharacters(url);
}

bool CBrowserLauncher::Open(const std::string& url)
{
    if (!IsOpenableUrl(url))
    {
        // Only the scheme: the rest may carry a session identifier.
        std::string scheme = url.substr(0, std::min<std::size_t>(url.find(':'), 16));
        std::replace_if(
            scheme.begin(), scheme.end(),
            [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }, '?');
        CVeskLogger(kFunctionName)
            .LogEvent("Not an http or https address, not opened (scheme \"%s\")", scheme.c_str());
        return false;
    }
    const std::string opener = Opener();
    std::string argument = url;
    char* argv[] = {const_cast<char*>(opener.c_str()), argument.data(), nullptr};
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0)
    {
        CVeskLogger(kFunctionName)
            .LogEvent("Could not start %s: %s", opener.c_str(),
                      std::error_code(error, std::generic_category()).message().c_str());
        return false;
    }
    ReapInBackground(child);
    return true;
}

void CBrowserLauncher::SetOpenerForTesting(const std::string& program)
{
    std::lock_guard<std::mutex> guard(g_openerLock);
    g_opener = program;
}

} // namespace vesk::common
