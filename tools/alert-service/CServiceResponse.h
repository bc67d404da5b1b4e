#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vesk::service
{

// How the body reaches the wire: whole, trickled in small pieces, after a
// stall that follows the headers, or cut short of its announced length
// (then the connection is closed).
enum class EDelivery
{
    Whole,
    Trickled,
    Stalled,
    Truncated,
};

// One answer, independent of the HTTP library.
struct CServiceResponse
{
    int status = 200;
    std::string contentType = "text/plain; charset=UTF-8";
    std::string body;
    std::string location;                                     // sent as Location when not empty
    std::vector<std::pair<std::string, std::string>> headers; // more headers to send

    EDelivery delivery = EDelivery::Whole;
    size_t chunkBytes = 0;                // Trickled: bytes per piece
    std::chrono::milliseconds interval{}; // Trickled: pause between pieces
    std::chrono::milliseconds stall{};    // Stalled: pause after the headers
    size_t sentBytes = 0;                 // Truncated: bytes sent of the body

    static CServiceResponse Xml(std::string body)
    {
        return Make(200, "text/xml; charset=UTF-8", std::move(body));
    }
    static CServiceResponse Html(int status, std::string body)
    {
        return Make(status, "text/html; charset=UTF-8", std::move(body));
    }
    static CServiceResponse Text(int status, std::string body)
    {
        return Make(status, "text/plain; charset=UTF-8", std::move(body));
    }

private:
    static CServiceResponse Make(int status, std::string contentType, std::string body)
    {
        CServiceResponse response;
        response.status = status;
        response.contentType = std::move(contentType);
        response.body = std::move(body);
        return response;
    }
};

} // namespace vesk::service
