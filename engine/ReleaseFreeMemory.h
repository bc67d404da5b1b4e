#pragma once

#include "VeskExport.h"

namespace vesk::common
{

// Gives the pages that the allocator holds free back to the system. A poll
// reads an answer of up to megabytes into many small pieces and lets all of
// them go at its end; without this their pages would stay with the process,
// and the page built next would come on top of them instead of in their
// place.
VESK_EXPORT void ReleaseFreeMemory();

} // namespace vesk::common
