#include "protocol/CResponseLimits.h"

#include "headlines/CHeadlines.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace vesk::common
{
namespace
{
// The headline files are read within the limits of one answer.
static_assert(CHeadlines::MaxRecords == SResponseLimits{}.maxHeadlines);
static_assert(CHeadlines::DefaultMaxFileBytes == SResponseLimits::kDefaultMaxBodyBytes);
static_assert(CHeadlines::LeastMaxFileBytes == SResponseLimits::kLeastMaxBodyBytes);

std::mutex g_lock;
std::optional<SResponseLimits> g_testLimits;
} // namespace

SResponseLimits CResponseLimits::Get(std::uint64_t configuredMaxBodyBytes)
{
    {
        const std::lock_guard<std::mutex> guard(g_lock);
        if (g_testLimits)
            return *g_testLimits;
    }
    SResponseLimits limits;
    if (configuredMaxBodyBytes != 0)
        limits.maxBodyBytes = std::max(configuredMaxBodyBytes, SResponseLimits::kLeastMaxBodyBytes);
    return limits;
}

void CResponseLimits::SetForTesting(const SResponseLimits& limits)
{
    const std::lock_guard<std::mutex> guard(g_lock);
    g_testLimits = limits;
}

void CResponseLimits::ResetForTesting()
{
    const std::lock_guard<std::mutex> guard(g_lock);
    g_testLimits.reset();
}

} // namespace vesk::common
