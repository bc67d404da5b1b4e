#include "engine/ReleaseFreeMemory.h"

#include <malloc.h>

namespace vesk::common
{

void ReleaseFreeMemory()
{
    ::malloc_trim(0);
}

} // namespace vesk::common
