// What oversized files an older build (or a hostile hand) could leave cost a
// start: a 596 MB "Headlines.dat" of 1,000,000 records, a 180 MB "Vesk.dat"
// and a 287 MB "Vesk.ini". For each, a fresh process starts the engine and
// reports the time from its start to the first callback, its peak resident
// memory and the time StopEngine takes.
//
//   vesk_file_load_bench [headlines|settings|program-ini ...]

#include "../BenchFolder.h"

#include "config/CConfiguration.h"
#include "engine/CEngine.h"
#include "headlines/CHeadline.h"
#include "headlines/CHeadlinesDataMapper.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using vesk::common::CConfiguration;
using vesk::common::CEngine;
using Clock = std::chrono::steady_clock;

namespace
{
const Clock::time_point g_started = Clock::now();

double SecondsSinceStart()
{
    return std::chrono::duration<double>(Clock::now() - g_started).count();
}

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// Notes the first callback of any kind.
class CFirstCallback : public CEngine::IClient
{
public:
    std::atomic<double> at{-1};

private:
    void Seen()
    {
        double none = -1;
        at.compare_exchange_strong(none, SecondsSinceStart());
    }
    void AsyncOnHeadlineChange(bool) override { Seen(); }
    void AsyncSetNormalState() override { Seen(); }
    void AsyncSetNewMessageState() override { Seen(); }
    void AsyncSetHeadlineErrorState() override { Seen(); }
    void AsyncSetCommErrorState() override { Seen(); }
    void AsyncSetUpdateReady() override { Seen(); }
    void AsyncNotRegistered() override { Seen(); }
    void AsyncRequestRegisterForm() override { Seen(); }
    void AsyncRegisterFormReady() override { Seen(); }
    void AsyncRegisterFormSent() override { Seen(); }
    void AsyncRegisterSucceed() override { Seen(); }
    void AsyncRegisterFail() override { Seen(); }
    void AsyncRequestRegisterFormCommError() override { Seen(); }
    void AsyncConfirmInstallCommError() override { Seen(); }
};

// The measured start and stop, in a process of its own.
int Measure(const char* name)
{
    CFirstCallback client;
    CEngine::Instance().StartEngine(&client);
    const double first = client.at;
    const auto stopping = Clock::now();
    CEngine::Instance().StopEngine();
    const double stop = std::chrono::duration<double>(Clock::now() - stopping).count();
    std::printf("%-12s first callback %7.3f s   peak RSS %7.1f MiB   stop %6.3f s\n", name, first,
                static_cast<double>(StatusKiB("VmHWM:")) / 1024.0, stop);
    return 0;
}

void WriteHeadlinesFile(std::size_t records)
{
    CConfiguration& configuration = CConfiguration::Instance();
    configuration.Registration().SetNewInstallationIDChecksum("KQ7D2M9XWB4TZR1P", "3f9a0c77e1b2");
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    vesk::common::CHeadline headline;
    headline.SetType("info");
    headline.SetPriority("3");
    headline.SetActivationText(std::string(168, 'a'));
    headline.SetActivationUrl("https://www.larkmoor.example/offers/1234567890");
    headline.SetActiveFeature("FALSE");
    headline.SetExpirationText(std::string(60, 'e'));
    headline.SetExpirationUrl("https://www.larkmoor.example/offers/0987654321");
    headline.SetExpiredFeature("FALSE");
    const auto at = [&](long offset)
    { return vesk::common::CVeskTime(static_cast<long long>(now + offset), 0).AsText(); };
    headline.SetActivationNewDateTime(at(-60));
    headline.SetActivationOldDateTime(at(3600));
    headline.SetExpirationDateTime(at(7200));
    headline.SetDeactivationDateTime(at(10800));
    vesk::common::CHeadlinesDataMapper file(configuration.Paths().GetHeadlinesFilename(), true);
    char id[32];
    for (std::size_t i = 0; i < records; ++i)
    {
        std::snprintf(id, sizeof id, "H%09zu", i);
        headline.SetID(id);
        file.Write(headline);
    }
    file.Flush();
}

// Valid lines first, then lines of padding up to bytes.
void WriteIniFile(const std::string& path, const std::string& head, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    const std::string line = "; " + std::string(76, 'x') + "\n";
    for (std::size_t written = head.size(); written < bytes; written += line.size())
        out << line;
}

int Run(const std::string& program, const std::string& kind)
{
    const std::string folder = vesk::bench::PrepareBenchFolder("vesk-file-load");
    const std::string data = folder + "/Larkmoor Zerazori/Vesk";
    std::filesystem::create_directories(data);
    if (kind == "headlines")
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            WriteHeadlinesFile(1'000'000);
            ::_exit(0);
        }
        ::waitpid(child, nullptr, 0);
    }
    else if (kind == "settings")
        WriteIniFile(data + "/Vesk.dat", "[Settings]\nProxy Address=proxy.example\n", 180'000'000);
    else if (kind == "program-ini")
        WriteIniFile(folder + "/Vesk.ini",
                     "[Configuration]\nMessage URL=https://127.0.0.1:1/vesk/service\n"
                     "Registration URL=https://127.0.0.1:1/vesk/register\n",
                     287'000'000);
    else
    {
        std::fprintf(stderr, "unknown file kind %s\n", kind.c_str());
        return 2;
    }
    for (const std::string& where : {data, folder})
        for (const auto& entry : std::filesystem::directory_iterator(where))
            if (entry.is_regular_file() && entry.file_size() > (1u << 20))
                std::printf("%-12s %s: %.0f MB\n", kind.c_str(), entry.path().filename().c_str(),
                            static_cast<double>(entry.file_size()) / 1e6);
    std::fflush(stdout);
    // Written long before the start being measured: nothing of it waits to
    // go to the disk when the start syncs its own files.
    ::sync();
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::execl(program.c_str(), program.c_str(), "--measure", kind.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--measure")
        return Measure(argv[2]);
    std::vector<std::string> kinds(argv + 1, argv + argc);
    if (kinds.empty())
        kinds = {"headlines", "settings", "program-ini"};
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    int result = 0;
    for (const std::string& kind : kinds)
        result |= Run(program, kind);
    return result;
}
