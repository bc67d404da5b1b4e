// Loads a headlines file whose field texts are the input's lines, enciphered
// under the installation key, so that mutations reach the record's setters
// and the date-time parser instead of dying in the cipher.
#include "HeadlinesFuzzSupport.h"

#include "headlines/CEncryptedStringFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vesk::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        vesk::common::CEncryptedStringFile file(
            vesk::common::CConfiguration::Instance().Paths().GetHeadlinesFilename(), true);
        std::size_t from = 0;
        while (from < input.size())
        {
            std::size_t end = input.find('\n', from);
            if (end == std::string::npos)
                end = input.size();
            file.WriteString(input.substr(from, end - from));
            from = end + 1;
        }
    }
    vesk::fuzz::LoadAndCheckRoundTrip();
    return 0;
}
