#pragma once

#include "alert-service/CServiceResponse.h"
#include "alert-service/CStopSignal.h"

#include <memory>

namespace httplib
{
struct Response;
}

namespace vesk::service
{

// Puts a response on the HTTP library's response object, delivering the
// body the way the response asks for. Pauses end early when stop is raised.
class CResponseWriter
{
public:
    static void Write(const CServiceResponse& response, httplib::Response& out,
                      const std::shared_ptr<CStopSignal>& stop);
};

} // namespace vesk::service
