#include "diagnostics/CVeskException.h"
#include "fuzz/FuzzSandbox.h"
#include "protocol/CInternetAddress.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any text may come in as a URL: it either throws the address's own
// exception or gives an address with a host, a lower-case scheme and no
// backslash left anywhere.
namespace
{
bool HasUpper(const std::string& text)
{
    for (char c : text)
        if (c >= 'A' && c <= 'Z')
            return true;
    return false;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vesk::fuzz::EnterSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::string secret = "\x7fsecret-id\x7f";
    vesk::common::CInternetAddress address;
    address.AddPostDataKeyValuePair("installId", secret);
    try
    {
        address.SetURL(url);
    }
    catch (const vesk::common::CVeskException&)
    {
        Check(address.GetDomain().empty() && address.GetProtocol().empty());
        return 0;
    }
    Check(!address.GetDomain().empty());
    Check(!HasUpper(address.GetProtocol()));
    for (const std::string* part : {&address.GetProtocol(), &address.GetDomain(),
                                    &address.GetResource(), &address.GetQueryString()})
        Check(part->find('\\') == std::string::npos);
    Check(address.GetResource().find('?') == std::string::npos);
    const std::string& qualified = address.GetQualifiedAddress();
    Check(qualified.rfind(address.GetProtocol() + "://" + address.GetDomain(), 0) == 0);
    address.AddQueryStringKeyValuePair("k", "v");
    // The identity in the post data never shows in the log form (unless the
    // URL itself spells it, in any case: the scheme is folded).
    std::string folded = url;
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Check(folded.find(secret) != std::string::npos ||
          address.GetQualifiedAddressForLogging().find(secret) == std::string::npos);
    vesk::common::CInternetAddress copy(address);
    Check(copy.GetQualifiedAddress() == address.GetQualifiedAddress());
    return 0;
}
