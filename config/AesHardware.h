#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::common::aes_hardware
{

// Round keys of AES with a 16-byte block as the processor's instructions take
// them: one 16-byte row per round, in the order the rounds use them.
struct RoundKeys
{
    alignas(16) std::uint8_t bytes[15][16];
};

// True when this processor has the AES instructions (checked once).
bool IsAvailable();

// ECB over whole 16-byte blocks with rounds + 1 round keys (the decryption
// keys are those of the equivalent inverse cipher). in and out may be the
// same buffer. Call only when IsAvailable().
void Encrypt(const RoundKeys& keys, int rounds, const char* in, char* out, std::size_t blocks);
void Decrypt(const RoundKeys& keys, int rounds, const char* in, char* out, std::size_t blocks);

} // namespace vesk::common::aes_hardware
