#pragma once

#include "VeskExport.h"

#include <cstddef>

namespace vesk::common
{

// Asks the kernel to back the whole 2 MiB pages inside a large buffer that is
// about to be written with huge pages: a buffer of tens of megabytes then
// takes a few dozen page faults instead of thousands. Only a hint; buffers
// smaller than a few huge pages, and systems without transparent huge pages,
// are left as they are.
VESK_EXPORT void AdviseHugePages(void* data, std::size_t size);

} // namespace vesk::common
