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

// A child that reads a pipe only this process writes to: at end of file
// (this process and whatever it forked are gone) it removes the folder.
inline void WatchSandbox(const std::string& root)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(pipeEnds[0], STDIN_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close_range(3, ~0U, 0);
        ::execl("/bin/sh", "sh", "-c", "cat >/dev/null; rm -rf -- \"$0\"", root.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[0]);
    if (child < 0)
        ::close(pipeEnds[1]);
    else
        ::fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC);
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
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    SandboxRoot() = pattern;
    WatchSandbox(pattern);
    std::atexit(RemoveSandbox);
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    ::setenv("VESK_PROGRAM_DIR", pattern.c_str(), 1);
    std::ofstream ini(pattern + "/Vesk.ini");
    ini << "[Configuration]\nMessage URL=https://127.0.0.1:1/svc\n"
           "Registration URL=https://127.0.0.1:1/reg\n";
}

} // namespace vesk::fuzz
