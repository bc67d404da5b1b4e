#pragma once

// Gives a fuzz process a private program folder and data folder under
// $TMPDIR (or /tmp), so that inputs never touch the real home, and removes
// it when the process ends, however it ends: at a normal exit at once, and
// after a crash, a kill or the fuzzer's own quick exits (interrupt, time-out)
// through a small watcher process that waits for this one to go.

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vesk::fuzz
{

inline std::string& SandboxRoot()
{
    static std::string root;
    return root;
}

inline void RemoveSandbox()
{
    std::error_code ignored;
    std::filesystem::remove_all(SandboxRoot(), ignored);
}

// Starts a child that makes the folder from the mkdtemp pattern, prints its
// name and then reads a pipe only this process writes to: at end of file
// (this process and whatever it forked are gone) it removes the folder.
// Because the child makes the folder, no moment exists in which the folder
// is there and nobody is left to remove it, even if this process is killed
// at once. Returns the folder, or "" when the child could not be started.
inline std::string MakeWatchedSandbox(const std::string& pattern)
{
    int lifeline[2];
    int answer[2];
    if (::pipe(lifeline) != 0)
        return {};
    if (::pipe(answer) != 0)
    {
        ::close(lifeline[0]);
        ::close(lifeline[1]);
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(lifeline[0], STDIN_FILENO);
        ::dup2(answer[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close_range(3, ~0U, 0);
        ::execl("/bin/sh", "sh", "-c",
                "d=$(mktemp -d \"$0\") || exit 1; echo \"$d\"; exec >/dev/null; "
                "cat >/dev/null; rm -rf -- \"$d\"",
                pattern.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(lifeline[0]);
    ::close(answer[1]);
    std::string root;
    if (child > 0)
    {
        ::fcntl(lifeline[1], F_SETFD, FD_CLOEXEC);
        char c = 0;
        while (::read(answer[0], &c, 1) == 1 && c != '\n')
            root += c;
    }
    ::close(answer[0]);
    if (root.empty())
        ::close(lifeline[1]);
    return root;
}

// Makes the sandbox on the first call; later calls keep it.
inline void EnterSandbox()
{
    if (!SandboxRoot().empty())
        return;
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
        "/vesk-fuzz-XXXXXX";
    std::string root = MakeWatchedSandbox(pattern);
    // Without a watcher the folder is still removed at a normal exit.
    if (root.empty() && ::mkdtemp(pattern.data()) != nullptr)
        root = pattern;
    if (root.empty())
        std::abort();
    SandboxRoot() = root;
    std::atexit(RemoveSandbox);
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    ::setenv("VESK_PROGRAM_DIR", root.c_str(), 1);
    std::ofstream ini(root + "/Vesk.ini");
    ini << "[Configuration]\nMessage URL=https://127.0.0.1:1/svc\n"
           "Registration URL=https://127.0.0.1:1/reg\n";
}

} // namespace vesk::fuzz
