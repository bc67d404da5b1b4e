#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <string>

namespace vesk::common
{

// Interleaves two key strings into the key text of a cipher (at most 16
// characters; empty when the shorter string has at most one character).
VESK_EXPORT std::string MixKeyStrings(const std::string& first, const std::string& second);

// Upper-case hexadecimal, two characters a byte, high nibble first.
VESK_EXPORT std::string BytesToHex(const unsigned char* bytes, std::size_t count);
// Decodes pairs of "0"-"9"/"A"-"F" (an odd last digit is a high nibble);
// writes (length + 1) / 2 bytes and a zero byte after them into out, which
// must hold that many plus one. Returns the number of bytes.
VESK_EXPORT std::size_t HexToBytes(const char* text, std::size_t length, unsigned char* out);

} // namespace vesk::common
