#pragma once

#include "VeskExport.h"
#include "config/AesHardware.h"

#include <cstddef>
#include <cstdint>

namespace vesk::common
{

// Rijndael with 16, 24 or 32-byte keys and blocks (AES when the block is 16
// bytes) in ECB, CBC or CFB mode. Failures throw std::exception subclasses
// without a message of their own. With 16-byte blocks it runs on the
// processor's AES instructions where there are some (same bytes, many blocks
// per instruction stream in ECB); otherwise, and for wider blocks, on its own
// tables.
class VESK_EXPORT CAesCipher
{
public:
    enum Mode
    {
        ECB = 0,
        CBC = 1,
        CFB = 2,
    };

    CAesCipher();

    // Reads exactly keyLength bytes of key and blockSize bytes of chain (a null
    // chain is all zero bytes). The chain is the initial CBC/CFB chain; it runs
    // on across Encrypt/Decrypt calls until the next MakeKey.
    void MakeKey(const char* key, const char* chain, int keyLength = 16, int blockSize = 16);
    void EncryptBlock(const char* in, char* out);
    void DecryptBlock(const char* in, char* out);
    // length is a whole number of blocks (Decrypt also refuses 0); in and out
    // may be the same buffer.
    void Encrypt(const char* in, char* out, std::size_t length, int mode = ECB);
    void Decrypt(const char* in, char* out, std::size_t length, int mode = ECB);

    int GetKeyLength() const { return m_keyLength; }
    int GetBlockSize() const { return m_blockSize; }
    int GetRounds() const { return m_rounds; }

    // Whether keys made from now on may use the processor's AES instructions
    // (by default they do where there are some). A test seam: false makes
    // the portable cipher run, the reference the instructions are checked
    // against.
    static void AllowHardware(bool allowed);
    // Whether the current key runs on the processor's AES instructions.
    bool UsesHardware() const { return m_hardware; }

private:
    void ExpandKey(const char* key);
    void CheckRequest(std::size_t length, int mode, bool allowEmpty) const;
    void PrepareHardwareKeys();
    void PortableEncryptBlock(const char* in, char* out) const;
    void PortableDecryptBlock(const char* in, char* out) const;

    static constexpr int MaxRounds = 14;
    static constexpr int MaxBlockWords = 8;

    bool m_keyInitialised = false;
    std::uint32_t m_encryptKeys[MaxRounds + 1][MaxBlockWords] = {};
    std::uint32_t m_decryptKeys[MaxRounds + 1][MaxBlockWords] = {};
    int m_keyLength = 0;
    int m_blockSize = 0;
    int m_rounds = 0;
    char m_initialChain[32] = {};
    char m_chain[32] = {};
    bool m_hardware = false;
    aes_hardware::RoundKeys m_hardwareEncryptKeys = {};
    aes_hardware::RoundKeys m_hardwareDecryptKeys = {};
};

} // namespace vesk::common
