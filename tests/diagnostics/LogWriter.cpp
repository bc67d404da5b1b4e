// vesk_log_writer <log file> <tag> <count> rotate|keep <start file>
// Waits until the start file exists, then writes <count> numbered records to
// the log; "keep" makes rotation fail so that the log keeps every record,
// "rotate" counts the appends (see CountAppends).
#include "NumberedRecords.h"

#include "diagnostics/LogPath.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
std::string g_logFile;

std::string LogFile()
{
    return g_logFile;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    g_logFile = argv[1];
    vesk::common::SetLogFilenameProvider(&LogFile);
    if (std::string(argv[4]) == "keep")
        vesk::common::CFileSystem::SetFaultHook(&vesk::test::RefuseRenames);
    else
        vesk::test::StartCountingAppends(g_logFile);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!vesk::common::CFileSystem::Exists(argv[5]))
    {
        if (std::chrono::steady_clock::now() > deadline)
            return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    vesk::test::WriteNumberedRecords(argv[2], std::atoi(argv[3]));
    return 0;
}
