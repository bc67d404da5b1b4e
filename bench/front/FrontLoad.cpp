// Fixed-rate load on an HTTPS front, as a fleet of clients makes it: every
// request on a new TLS connection (full handshake, no session resumption),
// the connections started on a fixed schedule whatever the answers do, and
// each latency measured from the request's scheduled start, so a front that
// falls behind shows it in the percentiles instead of slowing the load.
//
//   vesk_front_load --port N [--path /vesk/service] [--bodies FILE] [--rate 5600]
//                   [--seconds 5] [--workers 4] [--expect TEXT] [--ca PEM]
//                   [--timeout-ms 10000]
//
// With --bodies each request is a POST of the file's next line (round robin),
// else a GET. A request succeeds on HTTP 200 whose body holds --expect. The
// result is one line of key=value pairs. Each worker is a process of its own
// with every N-th start of the schedule, sharing nothing with the others.
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct SOptions
{
    int port = 0;
    std::string path = "/vesk/service";
    std::string bodies;
    double rate = 5600;
    double seconds = 5;
    int workers = 4;
    std::string expect;
    std::string ca;
    int timeoutMs = 10000;
};

struct SSslFree
{
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};
struct SSslContextFree
{
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};

enum class EStage
{
    Connecting,
    Handshake,
    Writing,
    Reading
};

enum class EOutcome
{
    Pending,
    Ok,
    ConnectError,
    TlsError,
    HttpError
};

struct SConnection
{
    SConnection() = default;
    SConnection(const SConnection&) = delete;
    SConnection& operator=(const SConnection&) = delete;
    ~SConnection()
    {
        // Reset, not FIN: the load generator keeps no TIME_WAIT sockets.
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
    }

    int fd = -1;
    std::unique_ptr<SSL, SSslFree> ssl;
    EStage stage = EStage::Connecting;
    Clock::time_point scheduled;
    const std::string* request = nullptr;
    std::size_t written = 0;
    std::string answer;
};

struct SCounts
{
    std::vector<std::uint32_t> latencyUs;
    long connectErrors = 0;
    long tlsErrors = 0;
    long httpErrors = 0;
    long timeouts = 0;
    long unstarted = 0;
    long lateStarts = 0; // started more than 10 ms after their time
    Clock::time_point lastDone{};
};

enum class EAnswer
{
    Partial,
    Complete,
    ToEndOfStream // headers without a length: the body ends with the stream
};

// How far the answer is: headers and Content-Length bytes of body make it
// complete.
EAnswer AnswerState(const std::string& answer)
{
    const std::size_t end = answer.find("\r\n\r\n");
    if (end == std::string::npos)
        return EAnswer::Partial;
    std::string headers = answer.substr(0, end);
    std::transform(headers.begin(), headers.end(), headers.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t length = headers.find("\r\ncontent-length:");
    if (length == std::string::npos)
        return EAnswer::ToEndOfStream;
    const unsigned long size = std::strtoul(headers.c_str() + length + 17, nullptr, 10);
    return answer.size() >= end + 4 + size ? EAnswer::Complete : EAnswer::Partial;
}

class CWorker
{
public:
    CWorker(const SOptions& options, SSL_CTX* context, const std::vector<std::string>& requests,
            Clock::time_point start, long first, long step, long total)
        : m_options(options), m_context(context), m_requests(requests), m_start(start),
          m_next(first), m_step(step), m_total(total), m_epoll(::epoll_create1(EPOLL_CLOEXEC))
    {
    }
    CWorker(const CWorker&) = delete;
    CWorker& operator=(const CWorker&) = delete;
    ~CWorker() { ::close(m_epoll); }

    SCounts Run()
    {
        const auto timeout = std::chrono::milliseconds(m_options.timeoutMs);
        const auto deadline = m_start +
                              std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(m_options.seconds)) +
                              timeout;
        std::vector<epoll_event> events(256);
        auto swept = Clock::now();
        for (;;)
        {
            auto now = Clock::now();
            while (m_next < m_total && Scheduled(m_next) <= now)
            {
                if (now - Scheduled(m_next) > std::chrono::milliseconds(10))
                    ++m_counts.lateStarts;
                Begin(Scheduled(m_next),
                      m_requests[static_cast<std::size_t>(m_next) % m_requests.size()]);
                m_next += m_step;
            }
            if (now > deadline)
            {
                m_counts.unstarted += (m_total - m_next + m_step - 1) / m_step;
                m_counts.timeouts += static_cast<long>(m_open.size());
                break;
            }
            if (m_next >= m_total && m_open.empty())
                break;
            if (now - swept > std::chrono::milliseconds(100))
            {
                Sweep(now, timeout);
                swept = now;
            }
            int waitMs = 100;
            if (m_next < m_total)
            {
                const auto until = Scheduled(m_next) - now;
                waitMs = static_cast<int>(std::clamp<long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(until).count() / 1000 + 1,
                    0, 100));
            }
            const int ready =
                ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), waitMs);
            for (int i = 0; i < ready; ++i)
                Advance(events[static_cast<std::size_t>(i)].data.fd);
        }
        return std::move(m_counts);
    }

private:
    Clock::time_point Scheduled(long index) const
    {
        return m_start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                             static_cast<double>(index) / m_options.rate));
    }

    void Begin(Clock::time_point scheduled, const std::string& request)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
        {
            ++m_counts.connectErrors;
            return;
        }
        auto connection = std::make_unique<SConnection>();
        connection->fd = fd;
        connection->scheduled = scheduled;
        connection->request = &request;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(m_options.port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
            errno != EINPROGRESS)
        {
            ++m_counts.connectErrors;
            return;
        }
        epoll_event event{};
        event.events = EPOLLOUT;
        event.data.fd = fd;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
        m_open.emplace(fd, std::move(connection));
    }

    void Sweep(Clock::time_point now, std::chrono::milliseconds timeout)
    {
        for (auto it = m_open.begin(); it != m_open.end();)
        {
            if (now - it->second->scheduled > timeout)
            {
                ++m_counts.timeouts;
                it = m_open.erase(it);
            }
            else
                ++it;
        }
    }

    void Advance(int fd)
    {
        const auto found = m_open.find(fd);
        if (found == m_open.end())
            return;
        SConnection& connection = *found->second;
        const EOutcome outcome = Step(connection);
        if (outcome == EOutcome::Pending)
            return;
        const auto done = Clock::now();
        switch (outcome)
        {
        case EOutcome::Ok:
            m_counts.latencyUs.push_back(static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(done - connection.scheduled)
                    .count()));
            m_counts.lastDone = std::max(m_counts.lastDone, done);
            break;
        case EOutcome::ConnectError:
            ++m_counts.connectErrors;
            break;
        case EOutcome::TlsError:
            ++m_counts.tlsErrors;
            break;
        default:
            ++m_counts.httpErrors;
            break;
        }
        m_open.erase(found);
    }

    void Want(const SConnection& connection, std::uint32_t events)
    {
        epoll_event event{};
        event.events = events;
        event.data.fd = connection.fd;
        ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, connection.fd, &event);
    }

    // Waits for what the TLS library asks for; false on a failure.
    bool WaitFor(const SConnection& connection, int result)
    {
        const int error = SSL_get_error(connection.ssl.get(), result);
        if (error == SSL_ERROR_WANT_READ)
            Want(connection, EPOLLIN);
        else if (error == SSL_ERROR_WANT_WRITE)
            Want(connection, EPOLLOUT);
        else
            return false;
        return true;
    }

    EOutcome Step(SConnection& connection)
    {
        if (connection.stage == EStage::Connecting)
        {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(connection.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                return EOutcome::ConnectError;
            connection.ssl.reset(SSL_new(m_context));
            SSL_set_fd(connection.ssl.get(), connection.fd);
            SSL_set_tlsext_host_name(connection.ssl.get(), "localhost");
            SSL_set1_host(connection.ssl.get(), "localhost");
            connection.stage = EStage::Handshake;
        }
        if (connection.stage == EStage::Handshake)
        {
            const int result = SSL_connect(connection.ssl.get());
            if (result != 1)
                return WaitFor(connection, result) ? EOutcome::Pending : EOutcome::TlsError;
            connection.stage = EStage::Writing;
        }
        if (connection.stage == EStage::Writing)
        {
            const std::string& request = *connection.request;
            while (connection.written < request.size())
            {
                const int result =
                    SSL_write(connection.ssl.get(), request.data() + connection.written,
                              static_cast<int>(request.size() - connection.written));
                if (result <= 0)
                    return WaitFor(connection, result) ? EOutcome::Pending : EOutcome::TlsError;
                connection.written += static_cast<std::size_t>(result);
            }
            connection.stage = EStage::Reading;
            Want(connection, EPOLLIN);
        }
        char buffer[16384];
        for (;;)
        {
            const int result = SSL_read(connection.ssl.get(), buffer, sizeof buffer);
            if (result > 0)
            {
                connection.answer.append(buffer, static_cast<std::size_t>(result));
                if (AnswerState(connection.answer) == EAnswer::Complete)
                    return Judge(connection.answer);
                continue;
            }
            const int error = SSL_get_error(connection.ssl.get(), result);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
                return WaitFor(connection, result) ? EOutcome::Pending : EOutcome::TlsError;
            // The stream ended: only an answer without a length may end here.
            return AnswerState(connection.answer) == EAnswer::ToEndOfStream
                       ? Judge(connection.answer)
                       : EOutcome::HttpError;
        }
    }

    EOutcome Judge(const std::string& answer) const
    {
        const bool ok = answer.compare(0, 12, "HTTP/1.1 200") == 0 ||
                        answer.compare(0, 12, "HTTP/1.0 200") == 0;
        if (!ok ||
            (!m_options.expect.empty() && answer.find(m_options.expect) == std::string::npos))
            return EOutcome::HttpError;
        return EOutcome::Ok;
    }

    const SOptions& m_options;
    SSL_CTX* m_context;
    const std::vector<std::string>& m_requests;
    Clock::time_point m_start;
    long m_next;
    long m_step;
    long m_total;
    int m_epoll;
    std::unordered_map<int, std::unique_ptr<SConnection>> m_open;
    SCounts m_counts;
};

bool ParseOptions(int argc, char** argv, SOptions& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--port")
            options.port = std::atoi(value);
        else if (key == "--path")
            options.path = value;
        else if (key == "--bodies")
            options.bodies = value;
        else if (key == "--rate")
            options.rate = std::atof(value);
        else if (key == "--seconds")
            options.seconds = std::atof(value);
        else if (key == "--workers")
            options.workers = std::atoi(value);
        else if (key == "--expect")
            options.expect = value;
        else if (key == "--ca")
            options.ca = value;
        else if (key == "--timeout-ms")
            options.timeoutMs = std::atoi(value);
        else
            return false;
    }
    return argc % 2 == 1 && options.port > 0 && options.port < 65536 && options.rate > 0 &&
           options.seconds > 0 && options.workers > 0 && options.timeoutMs > 0;
}

std::vector<std::string> Requests(const SOptions& options)
{
    const std::string head = " " + options.path +
                             " HTTP/1.1\r\nHost: localhost:" + std::to_string(options.port) +
                             "\r\nUser-Agent: vesk_front_load\r\nConnection: close\r\n";
    std::vector<std::string> requests;
    if (options.bodies.empty())
    {
        requests.push_back("GET" + head + "\r\n");
        return requests;
    }
    std::ifstream file(options.bodies);
    for (std::string body; std::getline(file, body);)
    {
        if (!body.empty())
            requests.push_back(
                "POST" + head + "Content-Type: application/x-www-form-urlencoded\r\n" +
                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    return requests;
}

using ContextPtr = std::unique_ptr<SSL_CTX, SSslContextFree>;

// A client context as every worker uses it; null when the CA bundle is
// unreadable.
ContextPtr ClientContext(const SOptions& options)
{
    ContextPtr context(SSL_CTX_new(TLS_client_method()));
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    SSL_CTX_set_session_cache_mode(context.get(), SSL_SESS_CACHE_OFF);
    // OpenSSL's own default groups, X25519 first, whatever the machine's
    // openssl.cnf says: a key share the front does not take costs a second
    // round trip and, for P-384, a slow key generation on each side.
    SSL_CTX_set1_groups_list(context.get(), "X25519:P-256:X448:P-521:P-384");
    if (!options.ca.empty())
    {
        if (SSL_CTX_load_verify_locations(context.get(), options.ca.c_str(), nullptr) != 1)
            return nullptr;
        SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    }
    return context;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* from = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = ::write(fd, from, size);
        if (written <= 0)
            return false;
        from += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size)
{
    char* to = static_cast<char*>(data);
    while (size > 0)
    {
        const ssize_t got = ::read(fd, to, size);
        if (got <= 0)
            return false;
        to += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// A worker's counts as they cross the pipe to the parent.
struct SWireCounts
{
    long errors[6];
    std::int64_t lastDoneNs;
    std::uint64_t latencies;
};

bool Send(int fd, const SCounts& counts)
{
    const SWireCounts wire{
        {counts.connectErrors, counts.tlsErrors, counts.httpErrors, counts.timeouts,
         counts.unstarted, counts.lateStarts},
        std::chrono::duration_cast<std::chrono::nanoseconds>(counts.lastDone.time_since_epoch())
            .count(),
        counts.latencyUs.size()};
    return WriteAll(fd, &wire, sizeof wire) &&
           WriteAll(fd, counts.latencyUs.data(), counts.latencyUs.size() * sizeof(std::uint32_t));
}

// Adds a worker's counts to `all`.
bool Receive(int fd, SCounts& all)
{
    SWireCounts wire{};
    if (!ReadAll(fd, &wire, sizeof wire) || wire.latencies > (1u << 28))
        return false;
    const std::size_t before = all.latencyUs.size();
    all.latencyUs.resize(before + wire.latencies);
    if (!ReadAll(fd, all.latencyUs.data() + before, wire.latencies * sizeof(std::uint32_t)))
        return false;
    all.connectErrors += wire.errors[0];
    all.tlsErrors += wire.errors[1];
    all.httpErrors += wire.errors[2];
    all.timeouts += wire.errors[3];
    all.unstarted += wire.errors[4];
    all.lateStarts += wire.errors[5];
    all.lastDone =
        std::max(all.lastDone, Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::nanoseconds(wire.lastDoneNs))));
    return true;
}

double Percentile(const std::vector<std::uint32_t>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1] / 1000.0;
}
} // namespace

int main(int argc, char** argv)
{
    SOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s --port N [--path P] [--bodies FILE] [--rate R] [--seconds S] "
                     "[--workers N] [--expect TEXT] [--ca PEM] [--timeout-ms MS]\n",
                     argv[0]);
        return 2;
    }
    const std::vector<std::string> requests = Requests(options);
    if (requests.empty())
    {
        std::fprintf(stderr, "no request bodies in %s\n", options.bodies.c_str());
        return 2;
    }
    // A front that resets a connection must not end the run.
    std::signal(SIGPIPE, SIG_IGN);
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    if (!ClientContext(options))
    {
        std::fprintf(stderr, "cannot read the CA bundle %s\n", options.ca.c_str());
        return 1;
    }

    const long total = std::lround(options.rate * options.seconds);
    const auto start = Clock::now() + std::chrono::milliseconds(100);
    std::vector<int> pipes;
    for (int w = 0; w < options.workers; ++w)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return 1;
        const pid_t child = ::fork();
        if (child < 0)
            return 1;
        if (child == 0)
        {
            ::close(ends[0]);
            const ContextPtr context = ClientContext(options);
            CWorker worker(options, context.get(), requests, start, w, options.workers, total);
            ::_exit(Send(ends[1], worker.Run()) ? 0 : 1);
        }
        ::close(ends[1]);
        pipes.push_back(ends[0]);
    }

    SCounts all;
    bool complete = true;
    for (const int fd : pipes)
    {
        complete = Receive(fd, all) && complete;
        ::close(fd);
    }
    while (::wait(nullptr) > 0)
    {
    }
    if (!complete)
    {
        std::fprintf(stderr, "a worker ended without its counts\n");
        return 1;
    }
    std::sort(all.latencyUs.begin(), all.latencyUs.end());
    const double wall = std::chrono::duration<double>(all.lastDone - start).count();
    const auto ok = static_cast<long>(all.latencyUs.size());
    const long errors =
        all.connectErrors + all.tlsErrors + all.httpErrors + all.timeouts + all.unstarted;
    std::printf(
        "target=%.0f scheduled=%ld ok=%ld errors=%ld connect=%ld tls=%ld http=%ld timeout=%ld "
        "unstarted=%ld late_starts=%ld achieved=%.0f p50_ms=%.2f p99_ms=%.2f p999_ms=%.2f "
        "max_ms=%.2f\n",
        options.rate, total, ok, errors, all.connectErrors, all.tlsErrors, all.httpErrors,
        all.timeouts, all.unstarted, all.lateStarts,
        ok > 0 && wall > 0 ? static_cast<double>(ok) / wall : 0.0, Percentile(all.latencyUs, 0.50),
        Percentile(all.latencyUs, 0.99), Percentile(all.latencyUs, 0.999),
        all.latencyUs.empty() ? 0.0 : all.latencyUs.back() / 1000.0);
    return 0;
}
