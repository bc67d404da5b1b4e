#include "config/AesHardware.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VESK_AES_X86 1
#endif

namespace vesk::common::aes_hardware
{
#ifdef VESK_AES_X86
namespace
{
// Blocks in flight at once: the instructions take several cycles each but a
// new one can start every cycle, so independent blocks hide the latency.
constexpr std::size_t kLanes = 8;

#define VESK_AES_TARGET __attribute__((target("aes,sse2")))

VESK_AES_TARGET void LoadKeys(const RoundKeys& keys, int rounds, __m128i* out)
{
    for (int round = 0; round <= rounds; ++round)
        out[round] = _mm_load_si128(reinterpret_cast<const __m128i*>(keys.bytes[round]));
}

VESK_AES_TARGET inline __m128i Load(const char* in)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
}

VESK_AES_TARGET inline void Store(char* out, __m128i value)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), value);
}

// The cipher over the blocks, kLanes at a time and then one by one; Round and
// LastRound are the instructions of one direction.
template <__m128i (*Round)(__m128i, __m128i), __m128i (*LastRound)(__m128i, __m128i)>
VESK_AES_TARGET void Run(const RoundKeys& keys, int rounds, const char* in, char* out,
                         std::size_t blocks)
{
    __m128i key[15];
    LoadKeys(keys, rounds, key);
    std::size_t done = 0;
    for (; done + kLanes <= blocks; done += kLanes)
    {
        __m128i lane[kLanes];
        for (std::size_t i = 0; i < kLanes; ++i)
            lane[i] = _mm_xor_si128(Load(in + 16 * (done + i)), key[0]);
        for (int round = 1; round < rounds; ++round)
            for (std::size_t i = 0; i < kLanes; ++i)
                lane[i] = Round(lane[i], key[round]);
        for (std::size_t i = 0; i < kLanes; ++i)
            Store(out + 16 * (done + i), LastRound(lane[i], key[rounds]));
    }
    for (; done < blocks; ++done)
    {
        __m128i block = _mm_xor_si128(Load(in + 16 * done), key[0]);
        for (int round = 1; round < rounds; ++round)
            block = Round(block, key[round]);
        Store(out + 16 * done, LastRound(block, key[rounds]));
    }
}

VESK_AES_TARGET __m128i EncryptRound(__m128i block, __m128i key)
{
    return _mm_aesenc_si128(block, key);
}

VESK_AES_TARGET __m128i EncryptLastRound(__m128i block, __m128i key)
{
    return _mm_aesenclast_si128(block, key);
}

VESK_AES_TARGET __m128i DecryptRound(__m128i block, __m128i key)
{
    return _mm_aesdec_si128(block, key);
}

VESK_AES_TARGET __m128i DecryptLastRound(__m128i block, __m128i key)
{
    return _mm_aesdeclast_si128(block, key);
}
} // namespace

bool IsAvailable()
{
    static const bool available = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
    return available;
}

void Encrypt(const RoundKeys& keys, int rounds, const char* in, char* out, std::size_t blocks)
{
    Run<EncryptRound, EncryptLastRound>(keys, rounds, in, out, blocks);
}

void Decrypt(const RoundKeys& keys, int rounds, const char* in, char* out, std::size_t blocks)
{
    Run<DecryptRound, DecryptLastRound>(keys, rounds, in, out, blocks);
}

#else // No AES instructions known for this processor: the portable cipher runs.

bool IsAvailable()
{
    return false;
}

void Encrypt(const RoundKeys&, int, const char*, char*, std::size_t) {}

void Decrypt(const RoundKeys&, int, const char*, char*, std::size_t) {}

#endif

} // namespace vesk::common::aes_hardware
