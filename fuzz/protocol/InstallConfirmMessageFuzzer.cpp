#include "MessageFuzzTarget.h"
#include "protocol/CInstallConfirmRequestMessage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vesk::fuzz::InitializeMessageFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return vesk::fuzz::FuzzMessage<vesk::common::CInstallConfirmRequestMessage>(
        data, size, std::string("/confirm"), std::string("a=b"),
        std::string("Content-Type: application/x-www-form-urlencoded"));
}
