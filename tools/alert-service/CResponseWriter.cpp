#include "alert-service/CResponseWriter.h"

#include <httplib.h>

#include <algorithm>

namespace vesk::service
{
namespace
{
using Body = std::shared_ptr<const std::string>;

httplib::ContentProvider Trickle(Body body, size_t chunk, std::chrono::milliseconds interval,
                                 std::shared_ptr<CStopSignal> stop)
{
    return [body, chunk, interval, stop](size_t offset, size_t length, httplib::DataSink& sink)
    {
        if (offset > 0 && !stop->WaitFor(interval))
            return false;
        return sink.write(body->data() + offset, std::min(chunk, length));
    };
}

httplib::ContentProvider Stall(Body body, std::chrono::milliseconds pause,
                               std::shared_ptr<CStopSignal> stop)
{
    return [body, pause, stop](size_t offset, size_t length, httplib::DataSink& sink)
    {
        if (offset == 0 && !stop->WaitFor(pause))
            return false;
        return sink.write(body->data() + offset, length);
    };
}

// Sends the first bytes, then refuses the rest, which makes the library
// close the connection short of the announced Content-Length.
httplib::ContentProvider Truncate(Body body, size_t sent)
{
    return [body, sent](size_t offset, size_t length, httplib::DataSink& sink)
    {
        if (offset >= sent)
            return false;
        return sink.write(body->data() + offset, std::min(length, sent - offset));
    };
}
} // namespace

void CResponseWriter::Write(const CServiceResponse& response, httplib::Response& out,
                            const std::shared_ptr<CStopSignal>& stop)
{
    out.status = response.status;
    if (!response.location.empty())
        out.set_header("Location", response.location);
    for (const auto& [name, value] : response.headers)
        out.set_header(name, value);
    if (response.delivery == EDelivery::Whole || response.body.empty())
    {
        out.set_content(response.body, response.contentType.c_str());
        return;
    }
    const Body body = std::make_shared<const std::string>(response.body);
    switch (response.delivery)
    {
    case EDelivery::Trickled:
        out.set_content_provider(
            body->size(), response.contentType,
            Trickle(body, std::max<size_t>(response.chunkBytes, 1), response.interval, stop));
        break;
    case EDelivery::Stalled:
        out.set_content_provider(body->size(), response.contentType,
                                 Stall(body, response.stall, stop));
        break;
    default:
        out.set_content_provider(body->size(), response.contentType,
                                 Truncate(body, response.sentBytes));
        break;
    }
}

} // namespace vesk::service
