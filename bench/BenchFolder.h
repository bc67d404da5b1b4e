#pragma once

// A private temporary folder for a benchmark program: HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME and the program folder point there, with a "Vesk.ini"
// naming the given service (by default an address nothing listens on), so
// that a run never touches the real home. The caller removes it at the end.

#include <cstdlib>
#include <fstream>
#include <string>

namespace vesk::bench
{

inline std::string PrepareBenchFolder(const std::string& prefix,
                                      const std::string& serviceBase = "https://127.0.0.1:1",
                                      const std::string& caBundle = "")
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    ::setenv("VESK_PROGRAM_DIR", pattern.c_str(), 1);
    std::ofstream ini(pattern + "/Vesk.ini");
    ini << "[Configuration]\nMessage URL=" << serviceBase
        << "/vesk/service\nRegistration URL=" << serviceBase << "/vesk/register\n";
    if (!caBundle.empty())
        ini << "CA Bundle=" << caBundle << "\n";
    return pattern;
}

} // namespace vesk::bench
