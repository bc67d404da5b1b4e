#pragma once

#include "VeskExport.h"

namespace vesk::common
{

// A process-wide switch that stops every HTTP transfer, so that the engine
// can stop while a transfer is stalled. After CancelAll() every transfer in
// flight aborts within a fraction of a second and every new one fails at
// once, each throwing like any other transport failure, until Reset().
// Safe to call from any thread.
class VESK_EXPORT CTransferCancellation
{
public:
    static void CancelAll();
    static void Reset();
    static bool IsCancelled();

    CTransferCancellation() = delete;
};

} // namespace vesk::common
