// vesk-alert-service: the reference alert service on a loopback port, and a
// small client for its administration interface.

#include "alert-service/CAdminClient.h"
#include "alert-service/CAdminCredentials.h"
#include "alert-service/CAlertService.h"
#include "alert-service/CCommandLine.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pthread.h>

namespace
{
using vesk::service::CCommandLine;

void WritePortFile(const std::string& path, int port)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
        if (!out.flush())
            throw std::runtime_error(path + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
}

// Blocks the stop signals in this thread and in every thread started after
// it, so that only the wait below receives them.
sigset_t BlockStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

int Serve(const CCommandLine& line)
{
    const sigset_t signals = BlockStopSignals();
    vesk::service::CAlertService service(line.options);
    service.Start(line.port);
    if (line.options.cataloguePath.empty())
        std::cerr << "vesk-alert-service: no catalogue; only pushed headlines are served\n";
    // The port file is in place by the time the line appears.
    if (!line.portFile.empty())
        WritePortFile(line.portFile, service.Port());
    std::cout << "listening on " << service.BaseUrl() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    service.Stop();
    return 0;
}

int Migrate(const CCommandLine& line)
{
    vesk::service::CServiceDatabase database(
        vesk::service::CAlertService::DatabaseAddress(line.options),
        vesk::service::CAlertService::DatabaseSchema(line.options));
    const auto [before, after] = database.Open();
    std::cout << database.Describe() << ": schema version " << after;
    if (before != after)
        std::cout << " (was " << before << ")";
    std::cout << "\n";
    return 0;
}

int Admin(const CCommandLine& line)
{
    const vesk::service::CAdminClient client(
        line.url, line.caPath,
        line.credentialsPath.empty()
            ? std::string()
            : vesk::service::CAdminCredentials::FirstToken(line.credentialsPath));
    std::string answer;
    const int status = client.Run(line.command, line.argument, answer);
    (status == 200 ? std::cout : std::cerr) << answer;
    return status == 200 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    CCommandLine line;
    try
    {
        line = CCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    }
    catch (const std::exception& error)
    {
        std::cerr << "vesk-alert-service: " << error.what() << "\n" << CCommandLine::Usage();
        return 2;
    }
    try
    {
        if (line.mode == CCommandLine::EMode::Help)
        {
            std::cout << CCommandLine::Usage();
            return 0;
        }
        if (line.mode == CCommandLine::EMode::Migrate)
            return Migrate(line);
        return line.mode == CCommandLine::EMode::Admin ? Admin(line) : Serve(line);
    }
    catch (const std::exception& error)
    {
        std::cerr << "vesk-alert-service: " << error.what() << "\n";
        return 1;
    }
}
