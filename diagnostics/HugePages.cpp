#include "diagnostics/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace vesk::common
{
namespace
{
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Below this a buffer gains too little to be worth a system call.
constexpr std::size_t kSmallestAdvised = 4 * kHugePage;
} // namespace

void AdviseHugePages(void* data, std::size_t size)
{
    if (size < kSmallestAdvised)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last <= first)
        return;
    // A refusal (no transparent huge pages, an old kernel) changes nothing.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace vesk::common
