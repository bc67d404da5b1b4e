#include "support/CTestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace vesk::test
{
namespace
{
std::string& RootStorage()
{
    static std::string root;
    return root;
}

void SetEnv(const char* name, const std::string& value)
{
    ::setenv(name, value.c_str(), 1);
}
} // namespace

void CTestEnvironment::SetUp()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vesk-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed for " + pattern);
    RootStorage() = pattern;

    namespace fs = std::filesystem;
    fs::create_directories(Root() + "/home");
    fs::create_directories(ProgramDir());
    fs::create_directories(DataHome());
    fs::create_directories(Root() + "/config");
    fs::create_directories(Root() + "/cache");
    fs::create_directories(Root() + "/runtime");
    fs::permissions(Root() + "/runtime", fs::perms::owner_all, fs::perm_options::replace);

    SetEnv("HOME", Root() + "/home");
    SetEnv("XDG_DATA_HOME", DataHome());
    SetEnv("XDG_CONFIG_HOME", Root() + "/config");
    SetEnv("XDG_CACHE_HOME", Root() + "/cache");
    SetEnv("XDG_RUNTIME_DIR", Root() + "/runtime");
    SetEnv("VESK_PROGRAM_DIR", ProgramDir());
    // English unless a test chooses a language itself.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    SetEnv("LANG", "C.UTF-8");
    WriteProgramIni(DefaultProgramIni());
}

void CTestEnvironment::TearDown()
{
    if (RootStorage().empty() || std::getenv("VESK_KEEP_TEST_DIR") != nullptr)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(RootStorage(), ignored);
}

const std::string& CTestEnvironment::Root()
{
    return RootStorage();
}

std::string CTestEnvironment::ProgramDir()
{
    return Root() + "/program";
}

std::string CTestEnvironment::DataHome()
{
    return Root() + "/data";
}

std::string CTestEnvironment::DataPath()
{
    return DataHome() + "/Larkmoor Zerazori/Vesk";
}

std::string CTestEnvironment::DefaultProgramIni()
{
    return "[Configuration]\n"
           "Message URL=https://127.0.0.1:1/vesk/service\n"
           "Registration URL=https://127.0.0.1:1/vesk/register\n";
}

void CTestEnvironment::WriteProgramIni(const std::string& text)
{
    WriteFile(ProgramDir() + "/Vesk.ini", text);
}

std::string CTestEnvironment::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void CTestEnvironment::WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace vesk::test
