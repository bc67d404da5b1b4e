#pragma once

#include "alert-service/CServiceRequest.h"

#include <deque>
#include <mutex>
#include <string>

namespace vesk::service
{

// The most recent requests (administration requests excluded), for tests
// and demos that check what a client sent and in which order. Safe to use
// from several threads.
class CRequestLog
{
public:
    static constexpr size_t kCapacity = 200;

    void Add(const CServiceRequest& request);
    void Clear();
    size_t Size() const;

    // One line per request, oldest first, at most limit lines (the newest):
    // method, path, query, body, content type and user agent separated by
    // tabs. Query and body show their keys joined by "&", or with values
    // their pairs exactly as sent.
    std::string Render(bool withValues, size_t limit) const;

private:
    mutable std::mutex m_mutex;
    std::deque<CServiceRequest> m_requests;
};

} // namespace vesk::service
