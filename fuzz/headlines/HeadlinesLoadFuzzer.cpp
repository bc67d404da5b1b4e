// Loads arbitrary bytes as a headlines file.
#include "HeadlinesFuzzSupport.h"

#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vesk::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(vesk::common::CConfiguration::Instance().Paths().GetHeadlinesFilename(),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    vesk::fuzz::LoadAndCheckRoundTrip();
    return 0;
}
