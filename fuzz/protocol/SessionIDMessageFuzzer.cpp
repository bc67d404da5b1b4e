#include "MessageFuzzTarget.h"
#include "protocol/CSessionIDRequestMessage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vesk::fuzz::InitializeMessageFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return vesk::fuzz::FuzzMessage<vesk::common::CSessionIDRequestMessage>(data, size);
}
