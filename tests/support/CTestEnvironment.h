#pragma once

#include <string>

namespace vesk::test
{

// Gives every test process a private, throwaway world: HOME, the XDG folders
// and the program folder (VESK_PROGRAM_DIR) all point into one temporary tree
// that is removed when the process ends. The program folder starts with a
// "Vesk.ini" that names unreachable loopback service URLs.
class CTestEnvironment
{
public:
    static void SetUp();
    static void TearDown();

    static const std::string& Root();
    static std::string ProgramDir();
    static std::string DataHome();
    // The per-user data folder the library derives from DataHome().
    static std::string DataPath();

    static void WriteProgramIni(const std::string& text);
    static std::string DefaultProgramIni();

    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& text);
};

} // namespace vesk::test
