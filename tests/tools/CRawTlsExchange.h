#pragma once

#include <chrono>
#include <string>

namespace vesk::test
{

// One request over a bare TLS connection, recording when the response's
// pieces arrive; for faults that an HTTP client library would hide (a
// stall after the headers, a body cut short of its Content-Length).
struct CRawTlsExchange
{
    std::string head; // status line and headers, up to the blank line
    std::string body;
    bool closedByServer = false;
    std::chrono::milliseconds headAfter{-1}; // since the request was sent
    std::chrono::milliseconds firstBodyAfter{-1};
    std::chrono::milliseconds endAfter{-1};

    // Sends a GET for target and reads until the server closes or the
    // deadline passes. Throws std::runtime_error when it cannot connect.
    static CRawTlsExchange Get(int port, const std::string& target,
                               std::chrono::milliseconds deadline);

    // The Content-Length the head announces, or -1.
    long long ContentLength() const;
};

} // namespace vesk::test
