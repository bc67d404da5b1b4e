#pragma once

// Gives a fuzz process a private program folder and data folder, so that
// inputs never touch the real home, and removes it when the process ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

inline void EnterSandbox()
{
    char pattern[] = "/tmp/vesk-fuzz-protocol-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        std::abort();
    SandboxRoot() = pattern;
    ::setenv("HOME", pattern, 1);
    ::setenv("XDG_DATA_HOME", pattern, 1);
    ::setenv("VESK_PROGRAM_DIR", pattern, 1);
    std::ofstream ini(SandboxRoot() + "/Vesk.ini");
    ini << "[Configuration]\nMessage URL=https://127.0.0.1:1/svc\n"
           "Registration URL=https://127.0.0.1:1/reg\n";
    std::atexit(RemoveSandbox);
}

} // namespace vesk::fuzz
