#include "config/KeyText.h"

namespace vesk::common
{
namespace
{
constexpr std::size_t KeyTextLength = 16;

void AppendAt(std::string& out, const std::string& text, std::size_t position)
{
    if (position < text.size())
        out += text[position];
}

// The number of interleaving passes: one less than the first k >= 2 with
// k >= n / k; none for n <= 1.
std::size_t PassCount(std::size_t n)
{
    std::size_t k = 1;
    if (n > 1)
    {
        do
            ++k;
        while (k < n / k);
    }
    return k - 1;
}

int HexDigit(char c)
{
    int digit = static_cast<unsigned char>(c) - '0';
    if (digit > 9)
        digit -= 7;
    return digit;
}
} // namespace

std::string MixKeyStrings(const std::string& first, const std::string& second)
{
    const std::size_t n = first.size() < second.size() ? first.size() : second.size();
    const std::size_t passes = PassCount(n);

    // Characters are only ever appended, so the walk stops once the key text
    // is complete; that keeps long strings cheap.
    std::string mixed;
    for (std::size_t d = 1; d <= passes && mixed.size() < KeyTextLength; ++d)
    {
        const std::size_t q = n / d;
        for (std::size_t j = 0; j < q && mixed.size() < KeyTextLength; ++j)
        {
            for (std::size_t i = 0; i < d; ++i)
            {
                AppendAt(mixed, first, j + i * q);
                AppendAt(mixed, second, (d - i) * q + j);
            }
        }
    }
    return mixed.substr(0, KeyTextLength);
}

std::string BytesToHex(const unsigned char* bytes, std::size_t count)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i)
    {
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0x0f];
    }
    return text;
}

std::size_t HexToBytes(const char* text, std::size_t length, unsigned char* out)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < length; i += 2, ++count)
    {
        const int high = HexDigit(text[i]);
        const int low = i + 1 < length ? HexDigit(text[i + 1]) : 0;
        // Characters outside "0"-"9"/"A"-"F" give out-of-range digits; the byte
        // keeps the low eight bits of the sum, as unsigned arithmetic does.
        out[count] = static_cast<unsigned char>(static_cast<unsigned>(high) * 16U +
                                                static_cast<unsigned>(low));
    }
    out[count] = 0;
    return count;
}

} // namespace vesk::common
