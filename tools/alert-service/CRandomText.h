#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk::service
{

// Unpredictable identifiers from the system's cryptographic generator.
class CRandomText
{
public:
    static constexpr std::string_view kUpperAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr std::string_view kLowerHex = "0123456789abcdef";

    // length characters drawn uniformly from alphabet (at most 256 symbols).
    static std::string Make(size_t length, std::string_view alphabet);
};

} // namespace vesk::service
