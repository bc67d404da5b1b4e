#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <openssl/types.h>

namespace vesk::common
{

// Rijndael with 16, 24 or 32-byte keys and blocks (AES when the block is 16
// bytes) in ECB, CBC or CFB mode. Failures throw std::exception subclasses
// without a message of their own. With 16-byte blocks it runs on OpenSSL
// (which uses the processor's AES instructions where there are some); OpenSSL
// has no wider blocks, so those run on the class's own tables. An object is
// used by one thread at a time; it can be moved, not copied.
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

    // Whether keys made from now on with 16-byte blocks run on OpenSSL (by
    // default they do). A test seam: false makes them run on the own tables,
    // the reference OpenSSL is checked against.
    static void AllowOpenSsl(bool allowed);
    // Whether the current key runs on OpenSSL.
    bool UsesOpenSsl() const { return m_encryptContext != nullptr; }

private:
    struct ContextFree
    {
        void operator()(EVP_CIPHER_CTX* context) const;
    };
    using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

    // An ECB context without padding under the key; empty when OpenSSL
    // cannot make one.
    static Context OpenSslContext(const char* key, int keyLength, bool encrypt);
    void ExpandKey(const char* key);
    void CheckRequest(std::size_t length, int mode, bool allowEmpty) const;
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
    char m_chain[32] = {};
    // One context per direction under the current key; empty when the own
    // tables run.
    Context m_encryptContext;
    Context m_decryptContext;
};

} // namespace vesk::common
