#pragma once

#include "alert-service/CFault.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk::service
{

// The faults waiting for requests, in the order they were added. Safe to
// use from several threads.
class CFaultInjector
{
public:
    // Returns the number the fault is listed under.
    int Add(CFault fault);
    void Clear();

    // The first fault that matches the action, used up by one when it
    // counts its answers (and dropped when that was its last).
    std::optional<CFault> Take(const std::string& action);

    std::vector<std::pair<int, CFault>> Active() const;

private:
    mutable std::mutex m_mutex;
    int m_nextId = 1;
    std::vector<std::pair<int, CFault>> m_faults;
};

} // namespace vesk::service
