#pragma once

#include "VeskExport.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vesk::common
{

// What one answer of the service may make the client do. Real answers hold a
// few dozen headlines in a few kilobytes, four elements deep, with one
// attribute per element; every limit lies far above that, so only a broken
// or hostile service meets one.
struct SResponseLimits
{
    static constexpr std::uint64_t kDefaultMaxBodyBytes = 16u << 20;
    // The smallest body cap "Vesk.ini" may set, so that a slip of the pen
    // cannot refuse every real answer.
    static constexpr std::uint64_t kLeastMaxBodyBytes = 64u << 10;

    // Body bytes a transfer may bring; past them it is stopped.
    std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
    // From the request to the end of the parse. Answers take well under a
    // second; two minutes leave room for a slow line and stop a trickle.
    std::chrono::milliseconds exchangeDeadline = std::chrono::minutes(2);
    // The parser's time grows with the square of the nesting depth and of
    // the attributes of one element: both are checked before it runs.
    std::size_t maxDepth = 256;
    std::size_t maxAttributesPerElement = 256;
    std::size_t maxElements = 1'000'000;
    // Bytes of a document type declaration; answers carry none, and a small
    // one cannot declare much that the check above would not see.
    std::size_t maxDeclarationBytes = 16u << 10;
    // Headlines kept from one answer, and bytes kept of each of their texts.
    std::size_t maxHeadlines = 2'000;
    std::size_t maxTextBytes = 64u << 10;
};

// The limits in force: the defaults with the body cap the caller read from
// "Vesk.ini" ("Max Response Size" in [Configuration], in bytes; 0 for none),
// or what a test set. Safe from any thread.
class VESK_EXPORT CResponseLimits
{
public:
    static SResponseLimits Get(std::uint64_t configuredMaxBodyBytes);

    // Tests only.
    static void SetForTesting(const SResponseLimits& limits);
    static void ResetForTesting();

    CResponseLimits() = delete;
};

} // namespace vesk::common
