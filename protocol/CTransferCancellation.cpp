#include "protocol/CTransferCancellation.h"

#include <atomic>

namespace vesk::common
{
namespace
{
std::atomic<bool> g_cancelled{false};
} // namespace

void CTransferCancellation::CancelAll()
{
    g_cancelled.store(true);
}

void CTransferCancellation::Reset()
{
    g_cancelled.store(false);
}

bool CTransferCancellation::IsCancelled()
{
    return g_cancelled.load();
}

} // namespace vesk::common
