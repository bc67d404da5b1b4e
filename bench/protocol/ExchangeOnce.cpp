// Signs up with a running alert service and runs one get-messages exchange
// against it, as the polling thread does; prints the outcome and the time.
// Run it under /usr/bin/time -v with a fault injected into the service to
// see what one oversized or slow answer costs the client.
//
//   vesk_exchange_once https://127.0.0.1:PORT CA-BUNDLE.pem
//
// The program runs in a private temporary folder (HOME, XDG_DATA_HOME and
// the program folder point there), never in the real home.
#include "bench/BenchFolder.h"
#include "config/CConfiguration.h"
#include "headlines/CHeadlines.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace
{
using vesk::common::CConfiguration;

void SignUp()
{
    const std::string body = "os=UnknownOS&version=" + CConfiguration::Instance().GetVersion() +
                             "&firstName=Ann&lastName=Lee&email=ann%40example.com&homeAirport=bos"
                             "&flyerNumber=&consent=yes";
    vesk::common::CInstallConfirmRequestMessage confirm(
        "/vesk/confirm", body, "Content-Type: application/x-www-form-urlencoded");
    if (confirm.RetrieveMessages(true, true) != 0)
        throw std::runtime_error("the sign-up was not accepted");
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(
        confirm.GetInstallationID(), confirm.GetChecksum());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: vesk_exchange_once SERVICE-URL CA-BUNDLE\n");
        return 2;
    }
    const std::string folder = vesk::bench::PrepareBenchFolder(
        "vesk-exchange", argv[1], std::filesystem::absolute(argv[2]).string());
    int status = 0;
    try
    {
        SignUp();
        const auto start = std::chrono::steady_clock::now();
        std::string outcome;
        try
        {
            vesk::common::CHeadlinesUpdatesRequestMessage messages;
            outcome = "code " + std::to_string(messages.RetrieveMessages(true, true));
        }
        catch (const std::exception& e)
        {
            outcome = std::string("refused: ") + e.what();
        }
        catch (...)
        {
            outcome = "refused by the parser";
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        vesk::common::CHeadlines saved;
        saved.Load();
        std::printf(
            "%s after %.3f s; %zu headlines stored (%lld bytes)\n", outcome.c_str(), seconds,
            saved.size(),
            static_cast<long long>(
                std::filesystem::exists(CConfiguration::Instance().Paths().GetHeadlinesFilename())
                    ? std::filesystem::file_size(
                          CConfiguration::Instance().Paths().GetHeadlinesFilename())
                    : 0));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
