#include "alert-service/CRandomText.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace vesk::service
{

std::string CRandomText::Make(size_t length, std::string_view alphabet)
{
    if (alphabet.empty() || alphabet.size() > 256)
        throw std::invalid_argument("random text needs an alphabet of 1 to 256 symbols");
    // Bytes at or above the largest multiple of the alphabet size are
    // dropped so that every symbol is equally likely.
    const unsigned limit = 256 - 256 % static_cast<unsigned>(alphabet.size());
    std::string text;
    text.reserve(length);
    unsigned char buffer[64];
    while (text.size() < length)
    {
        if (RAND_bytes(buffer, sizeof buffer) != 1)
            throw std::runtime_error("the system's random generator failed");
        for (const unsigned char byte : buffer)
        {
            if (byte < limit && text.size() < length)
                text += alphabet[byte % alphabet.size()];
        }
    }
    return text;
}

} // namespace vesk::service
