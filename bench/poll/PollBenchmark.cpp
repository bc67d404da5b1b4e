// The poll path from request to page rebuilt, beside libcurl fetching the
// same answer from the same service, for lists of 1,000 and 10,000 headlines
// (or the sizes given as arguments), the peak memory the poll adds and what
// the process holds once the polls are over.
//
// The reference alert service runs as a child process on a loopback port;
// the client side runs here in a private temporary folder (HOME, XDG_* and
// the program folder point there), never in the real home.
//
//   vesk_poll_bench [--rounds N] [SIZE...]
#include "config/CConfiguration.h"
#include "headlines/CDisplayableHeadlines.h"
#include "headlines/CHeadlineHTMLContentProvider.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CInternetAddress.h"
#include "protocol/CInternetRequest.h"
#include "protocol/CXercesPlatform.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using vesk::common::CConfiguration;
using Clock = std::chrono::steady_clock;

std::string g_folder;
constexpr int kPushBatch = 200;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrepareFolder()
{
    char pattern[] = "/tmp/vesk-poll-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        throw std::runtime_error("no temporary folder");
    g_folder = pattern;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME", "VESK_PROGRAM_DIR"})
        ::setenv(name, pattern, 1);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Peak memory of this process: the high-water mark is reset, the poll runs,
// the mark is read.
long StatusKiB(const char* field)
{
    std::istringstream status(ReadFile("/proc/self/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The reference alert service with no catalogue of its own.
class CServiceProcess
{
public:
    CServiceProcess()
    {
        const std::string portFile = g_folder + "/port";
        m_ca = g_folder + "/ca.pem";
        std::filesystem::remove(portFile);
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::execl(VESK_ALERT_SERVICE_PROGRAM, VESK_ALERT_SERVICE_PROGRAM, "--port-file",
                    portFile.c_str(), "--write-ca", m_ca.c_str(), "--no-catalogue",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (ReadFile(portFile).empty() || !std::filesystem::exists(m_ca))
        {
            if (Clock::now() > deadline)
                throw std::runtime_error("the alert service did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_port = std::atoi(ReadFile(portFile).c_str());
    }
    ~CServiceProcess()
    {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    CServiceProcess(const CServiceProcess&) = delete;
    CServiceProcess& operator=(const CServiceProcess&) = delete;

    std::string Base() const { return "https://127.0.0.1:" + std::to_string(m_port); }
    const std::string& Ca() const { return m_ca; }

    // Adds headlines live through the service's administration command.
    void Push(const std::string& catalogueFile) const
    {
        const std::string command = std::string(VESK_ALERT_SERVICE_PROGRAM) + " admin --url " +
                                    Base() + " --ca " + m_ca + " push " + catalogueFile +
                                    " > /dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("push failed");
    }

private:
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_ca;
};

// Headlines first to end - 1, all shown for a day; about 870 bytes each in
// the answer.
std::string Catalogue(int first, int end)
{
    std::string text;
    for (int i = first; i < end; ++i)
    {
        const std::string id = "bench-" + std::to_string(i);
        text += "[" + id + "]\ntype = " + (i % 2 ? "offer" : "info") +
                "\npriority = " + std::to_string(1 + i % 5) +
                "\nactivation-featured = " + (i % 5 == 0 ? "yes" : "no") +
                "\nactivation-text = <b>Weekend fares</b> to destination " + std::to_string(i) +
                ": save 20% on flights booked by Friday, seats are limited &amp; going fast" +
                "\nactivation-url = {service}/vesk/landing?id=" + id +
                "\nexpiration-text = <b>Last chance</b> for destination " + std::to_string(i) +
                ": the weekend fare ends tonight" +
                "\nexpiration-url = {service}/vesk/landing?id=" + id + "&late=1" +
                "\nactivation-new = -" + std::to_string(60 + i % 3600) +
                "\nactivation-old = 1h\nexpiration = 1d\ndeactivation = 2d\n\n";
    }
    return text;
}

void PointClientAt(const CServiceProcess& service)
{
    std::ofstream(g_folder + "/Vesk.ini") << "[Configuration]\nMessage URL=" << service.Base()
                                          << "/vesk/service\nRegistration URL=" << service.Base()
                                          << "/vesk/register\nCA Bundle=" << service.Ca() << "\n";
}

void SignUp()
{
    const std::string body = "os=UnknownOS&version=" + CConfiguration::Instance().GetVersion() +
                             "&firstName=Ann&lastName=Lee&email=ann%40example.com"
                             "&homeAirport=bos&flyerNumber=&consent=yes";
    vesk::common::CInstallConfirmRequestMessage confirm(
        "/vesk/confirm", body, "Content-Type: application/x-www-form-urlencoded");
    if (confirm.RetrieveMessages(true, true) != 0 || confirm.GetInstallationID().empty())
        throw std::runtime_error("sign-up failed");
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(
        confirm.GetInstallationID(), confirm.GetChecksum());
}

size_t Collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

struct SFetch
{
    double milliseconds = 0;
    double firstByteMilliseconds = 0;
    double tlsMilliseconds = 0;
    std::size_t bytes = 0;
};

// What libcurl alone takes for the same request on a new connection.
SFetch CurlFetch(const CServiceProcess& service, const std::string& body)
{
    CURL* curl = curl_easy_init();
    std::string answer;
    const std::string url = service.Base() + "/vesk/service";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, service.Ca().c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const Clock::time_point start = Clock::now();
    const CURLcode code = curl_easy_perform(curl);
    SFetch fetch;
    fetch.milliseconds = MillisecondsSince(start);
    curl_off_t firstByte = 0;
    curl_off_t tls = 0;
    curl_easy_getinfo(curl, CURLINFO_STARTTRANSFER_TIME_T, &firstByte);
    curl_easy_getinfo(curl, CURLINFO_APPCONNECT_TIME_T, &tls);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK)
        throw std::runtime_error(std::string("curl: ") + curl_easy_strerror(code));
    fetch.firstByteMilliseconds = static_cast<double>(firstByte) / 1000.0;
    fetch.tlsMilliseconds = static_cast<double>(tls) / 1000.0;
    fetch.bytes = answer.size();
    return fetch;
}

struct SPoll
{
    double milliseconds = 0;
    double peakMiB = 0;
};

// One poll as the engine runs it: the exchange (answer to file, parse,
// headlines saved), then the refresh and the page. What the engine pays once
// (the XML library, held for its run; the trust store, read at the first
// transfer and kept up to an hour) is paid by the unmeasured first poll.
SPoll Poll(vesk::common::CDisplayableHeadlines& displayable, std::string& html)
{
    ResetPeak();
    const long before = StatusKiB("VmRSS:");
    const Clock::time_point start = Clock::now();
    {
        vesk::common::CHeadlinesUpdatesRequestMessage message;
        if (message.RetrieveMessages(true, true) != 0)
            throw std::runtime_error("poll failed");
    }
    displayable.Refresh();
    html = vesk::common::CHeadlineHTMLContentProvider(displayable).GetContent();
    SPoll poll;
    poll.milliseconds = MillisecondsSince(start);
    poll.peakMiB = static_cast<double>(StatusKiB("VmHWM:") - before) / 1024.0;
    return poll;
}

// The service's list grows to size headlines (the first ones are replaced).
void RunSize(const CServiceProcess& service, int size, int rounds)
{
    // In batches: the service takes requests of up to 256 KiB.
    const std::string catalogue = g_folder + "/catalogue.txt";
    for (int first = 0; first < size; first += kPushBatch)
    {
        std::ofstream(catalogue) << Catalogue(first, std::min(size, first + kPushBatch));
        service.Push(catalogue);
    }

    const std::string body =
        vesk::common::CInternetRequest::GetURL(vesk::common::CInternetRequest::GET_MESSAGES)
            ->GetPostData();
    vesk::common::CDisplayableHeadlines displayable;
    std::string html;
    Poll(displayable, html);
    CurlFetch(service, body);

    std::vector<double> polls;
    std::vector<double> fetches;
    double peak = 0;
    std::size_t bytes = 0;
    for (int round = 0; round < rounds; ++round)
    {
        const SPoll poll = Poll(displayable, html);
        polls.push_back(poll.milliseconds);
        peak = std::max(peak, poll.peakMiB);
        const SFetch fetch = CurlFetch(service, body);
        fetches.push_back(fetch.milliseconds);
        bytes = fetch.bytes;
    }
    const double bodyMiB = static_cast<double>(bytes) / (1024.0 * 1024.0);
    const double heldMiB = static_cast<double>(StatusKiB("VmRSS:")) / 1024.0;
    std::printf("%8d %9.2f %10.1f %10.1f %7.2fx %9.1f %8.2fx %8.1f %8zu\n", size, bodyMiB,
                Median(polls), Median(fetches), Median(polls) / Median(fetches), peak,
                peak / bodyMiB, heldMiB, displayable.size());

    // A small answer (an unknown installation): TLS done, first byte.
    std::vector<double> tls;
    std::vector<double> firstByte;
    for (int round = 0; round < rounds; ++round)
    {
        const SFetch fetch = CurlFetch(service, "action=getMessages&installId=NONE&cksum=0");
        tls.push_back(fetch.tlsMilliseconds);
        firstByte.push_back(fetch.firstByteMilliseconds);
    }
    std::printf("%8s small answer: TLS done at %.1f ms, first byte at %.1f ms\n", "", Median(tls),
                Median(firstByte));
}
} // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {1000, 10000};
    std::sort(sizes.begin(), sizes.end());
    PrepareFolder();
    try
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The engine holds the XML library for its whole run, so that a poll
        // never pays its set-up and tear-down; so does this program.
        const vesk::common::CXercesPlatform xml;
        std::printf("%8s %9s %10s %10s %8s %9s %9s %8s %8s\n", "headlines", "body MiB", "poll ms",
                    "curl ms", "ratio", "peak MiB", "peak/body", "RSS MiB", "shown");
        // The configuration is read once: one service for every size.
        const CServiceProcess service;
        PointClientAt(service);
        SignUp();
        for (const int size : sizes)
            RunSize(service, size, rounds);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "vesk_poll_bench: %s\n", e.what());
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
