#include "config/CAesCipher.h"

#include <gtest/gtest.h>

#include <mcrypt.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using vesk::common::CAesCipher;

namespace
{
using Bytes = std::vector<unsigned char>;

Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes Counting(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

class RandomBytes
{
public:
    Bytes Next(std::size_t count)
    {
        Bytes bytes(count);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(m_byte(m_engine));
        return bytes;
    }

private:
    std::mt19937 m_engine{20240611};
    std::uniform_int_distribution<int> m_byte{0, 255};
};

const char* AsChars(const Bytes& bytes)
{
    return reinterpret_cast<const char*>(bytes.data());
}

char* AsChars(Bytes& bytes)
{
    return reinterpret_cast<char*>(bytes.data());
}

CAesCipher Keyed(const Bytes& key, const Bytes& chain, int blockSize)
{
    CAesCipher cipher;
    cipher.MakeKey(AsChars(key), chain.empty() ? nullptr : AsChars(chain),
                   static_cast<int>(key.size()), blockSize);
    return cipher;
}

Bytes Encrypted(const Bytes& key, const Bytes& chain, int blockSize, const Bytes& plain, int mode)
{
    CAesCipher cipher = Keyed(key, chain, blockSize);
    Bytes out(plain.size());
    cipher.Encrypt(AsChars(plain), AsChars(out), plain.size(), mode);
    return out;
}

Bytes Decrypted(const Bytes& key, const Bytes& chain, int blockSize, const Bytes& data, int mode)
{
    CAesCipher cipher = Keyed(key, chain, blockSize);
    Bytes out(data.size());
    cipher.Decrypt(AsChars(data), AsChars(out), data.size(), mode);
    return out;
}

// OpenSSL's AES, without padding, as the reference for 16-byte blocks.
struct EvpContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

const EVP_CIPHER* OpenSslCipher(std::size_t keyLength, int mode)
{
    switch (keyLength)
    {
    case 16:
        return mode == CAesCipher::ECB   ? EVP_aes_128_ecb()
               : mode == CAesCipher::CBC ? EVP_aes_128_cbc()
                                         : EVP_aes_128_cfb128();
    case 24:
        return mode == CAesCipher::ECB   ? EVP_aes_192_ecb()
               : mode == CAesCipher::CBC ? EVP_aes_192_cbc()
                                         : EVP_aes_192_cfb128();
    default:
        return mode == CAesCipher::ECB   ? EVP_aes_256_ecb()
               : mode == CAesCipher::CBC ? EVP_aes_256_cbc()
                                         : EVP_aes_256_cfb128();
    }
}

Bytes OpenSsl(bool encrypt, int mode, const Bytes& key, const Bytes& iv, const Bytes& data)
{
    std::unique_ptr<EVP_CIPHER_CTX, EvpContextFree> context(EVP_CIPHER_CTX_new());
    EXPECT_EQ(1, EVP_CipherInit_ex(context.get(), OpenSslCipher(key.size(), mode), nullptr,
                                   key.data(), iv.empty() ? nullptr : iv.data(), encrypt ? 1 : 0));
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    Bytes out(data.size() + 32);
    int written = 0;
    int tail = 0;
    EXPECT_EQ(1, EVP_CipherUpdate(context.get(), out.data(), &written, data.data(),
                                  static_cast<int>(data.size())));
    EXPECT_EQ(1, EVP_CipherFinal_ex(context.get(), out.data() + written, &tail));
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

// libmcrypt's Rijndael with 24 and 32-byte blocks, the reference for those.
Bytes Mcrypt(bool encrypt, int mode, int blockSize, const Bytes& key, const Bytes& iv,
             const Bytes& data)
{
    std::string algorithm = blockSize == 24 ? "rijndael-192" : "rijndael-256";
    std::string modeName = mode == CAesCipher::ECB   ? "ecb"
                           : mode == CAesCipher::CBC ? "cbc"
                                                     : "ncfb";
    MCRYPT module = mcrypt_module_open(algorithm.data(), nullptr, modeName.data(), nullptr);
    if (module == MCRYPT_FAILED)
    {
        ADD_FAILURE() << "libmcrypt has no " << algorithm << "/" << modeName;
        return {};
    }
    Bytes keyCopy = key;
    Bytes ivCopy = iv.empty() ? Bytes(static_cast<std::size_t>(blockSize)) : iv;
    Bytes out = data;
    EXPECT_GE(mcrypt_generic_init(module, keyCopy.data(), static_cast<int>(keyCopy.size()),
                                  ivCopy.data()),
              0);
    EXPECT_EQ(0, encrypt ? mcrypt_generic(module, out.data(), static_cast<int>(out.size()))
                         : mdecrypt_generic(module, out.data(), static_cast<int>(out.size())));
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
    return out;
}

const char* ModeName(int mode)
{
    return mode == CAesCipher::ECB ? "ECB" : mode == CAesCipher::CBC ? "CBC" : "CFB";
}

template <typename Call> void ExpectBareException(Call call, bool badArgument)
{
    try
    {
        call();
        ADD_FAILURE() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_TRUE(badArgument) << "invalid_argument where logic_error was due";
        EXPECT_STREQ("", error.what());
    }
    catch (const std::logic_error& error)
    {
        EXPECT_FALSE(badArgument) << "logic_error where invalid_argument was due";
        EXPECT_STREQ("", error.what());
    }
}
} // namespace

TEST(CAesCipherTest, StandardKnownAnswers)
{
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    const struct
    {
        std::size_t keyLength;
        const char* cipherText;
    } cases[] = {
        {16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {32, "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keyLength);
        const Bytes key = Counting(c.keyLength);
        EXPECT_EQ(FromHex(c.cipherText), Encrypted(key, {}, 16, plain, CAesCipher::ECB));
        EXPECT_EQ(plain, Decrypted(key, {}, 16, FromHex(c.cipherText), CAesCipher::ECB));
    }
}

TEST(CAesCipherTest, RoundsFollowKeyAndBlockSize)
{
    const int expected[3][3] = {{10, 12, 14}, {12, 12, 14}, {14, 14, 14}};
    const int sizes[] = {16, 24, 32};
    for (int k = 0; k < 3; ++k)
    {
        for (int b = 0; b < 3; ++b)
        {
            CAesCipher cipher = Keyed(Counting(static_cast<std::size_t>(sizes[k])), {}, sizes[b]);
            EXPECT_EQ(expected[k][b], cipher.GetRounds()) << sizes[k] << "/" << sizes[b];
            EXPECT_EQ(sizes[k], cipher.GetKeyLength());
            EXPECT_EQ(sizes[b], cipher.GetBlockSize());
        }
    }
}

TEST(CAesCipherTest, EcbMatchesOpenSslForRandomKeys)
{
    RandomBytes random;
    for (std::size_t keyLength : {16, 24, 32})
    {
        for (int trial = 0; trial < 1000; ++trial)
        {
            const Bytes key = random.Next(keyLength);
            const Bytes plain = random.Next(16 * 4);
            const Bytes expected = OpenSsl(true, CAesCipher::ECB, key, {}, plain);
            ASSERT_EQ(expected, Encrypted(key, {}, 16, plain, CAesCipher::ECB))
                << keyLength << " trial " << trial;
            ASSERT_EQ(plain, Decrypted(key, {}, 16, expected, CAesCipher::ECB))
                << keyLength << " trial " << trial;
        }
    }
}

TEST(CAesCipherTest, ChainModesMatchOpenSsl)
{
    RandomBytes random;
    for (int mode : {CAesCipher::CBC, CAesCipher::CFB})
    {
        for (std::size_t keyLength : {16, 24, 32})
        {
            for (int trial = 0; trial < 200; ++trial)
            {
                SCOPED_TRACE(testing::Message()
                             << ModeName(mode) << " " << keyLength << " trial " << trial);
                const Bytes key = random.Next(keyLength);
                const Bytes chain = random.Next(16);
                const Bytes plain = random.Next(16 * (1 + static_cast<std::size_t>(trial % 6)));
                const Bytes expected = OpenSsl(true, mode, key, chain, plain);
                ASSERT_EQ(expected, Encrypted(key, chain, 16, plain, mode));
                ASSERT_EQ(plain, Decrypted(key, chain, 16, expected, mode));
            }
        }
    }
}

// The cipher on OpenSSL against its own tables and a direct OpenSSL call,
// over one to many blocks, in place and not.
TEST(CAesCipherTest, OpenSslMatchesOwnTablesAndDirectOpenSslAtEveryLength)
{
    RandomBytes random;
    for (std::size_t keyLength : {16, 24, 32})
    {
        for (int mode : {CAesCipher::ECB, CAesCipher::CBC, CAesCipher::CFB})
        {
            for (std::size_t blocks : {1, 7, 8, 9, 16, 37})
            {
                SCOPED_TRACE(testing::Message()
                             << keyLength << " " << ModeName(mode) << " " << blocks << " blocks");
                const Bytes key = random.Next(keyLength);
                const Bytes chain = random.Next(16);
                const Bytes plain = random.Next(16 * blocks);
                CAesCipher::AllowOpenSsl(false);
                const CAesCipher portable = Keyed(key, chain, 16);
                const Bytes reference = Encrypted(key, chain, 16, plain, mode);
                CAesCipher::AllowOpenSsl(true);
                EXPECT_FALSE(portable.UsesOpenSsl());
                ASSERT_EQ(OpenSsl(true, mode, key, chain, plain), reference);

                Bytes buffer = plain;
                Keyed(key, chain, 16)
                    .Encrypt(AsChars(buffer), AsChars(buffer), buffer.size(), mode);
                ASSERT_EQ(reference, buffer);
                ASSERT_EQ(plain, Decrypted(key, chain, 16, reference, mode));
            }
        }
    }
}

TEST(CAesCipherTest, SixteenByteBlocksRunOnOpenSsl)
{
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("aes"))
        GTEST_SKIP() << "this processor has no AES instructions";
    EXPECT_TRUE(Keyed(Counting(16), {}, 16).UsesOpenSsl());
    EXPECT_TRUE(Keyed(Counting(32), {}, 16).UsesOpenSsl());
    EXPECT_FALSE(Keyed(Counting(16), {}, 24).UsesOpenSsl());
#else
    GTEST_SKIP() << "no AES instructions known for this processor";
#endif
}

TEST(CAesCipherTest, WideBlocksMatchMcrypt)
{
    RandomBytes random;
    for (int blockSize : {24, 32})
    {
        for (std::size_t keyLength : {16, 24, 32})
        {
            for (int mode : {CAesCipher::ECB, CAesCipher::CBC, CAesCipher::CFB})
            {
                const int trials = mode == CAesCipher::ECB ? 300 : 50;
                for (int trial = 0; trial < trials; ++trial)
                {
                    SCOPED_TRACE(testing::Message() << "block " << blockSize << " key " << keyLength
                                                    << " " << ModeName(mode) << " trial " << trial);
                    const Bytes key = random.Next(keyLength);
                    const Bytes chain = random.Next(static_cast<std::size_t>(blockSize));
                    const Bytes plain = random.Next(static_cast<std::size_t>(blockSize) * 3);
                    const Bytes expected = Mcrypt(true, mode, blockSize, key, chain, plain);
                    ASSERT_EQ(expected, Encrypted(key, chain, blockSize, plain, mode));
                    ASSERT_EQ(plain, Decrypted(key, chain, blockSize, expected, mode));
                }
            }
        }
    }
}

TEST(CAesCipherTest, ChainRunsOnAcrossCallsUntilMakeKey)
{
    RandomBytes random;
    const Bytes key = random.Next(16);
    const Bytes chain = random.Next(32);
    const Bytes plain = random.Next(32 * 4);
    for (int blockSize : {16, 32})
    {
        for (int mode : {CAesCipher::CBC, CAesCipher::CFB})
        {
            SCOPED_TRACE(testing::Message() << blockSize << " " << ModeName(mode));
            const Bytes whole = Encrypted(key, chain, blockSize, plain, mode);

            CAesCipher cipher = Keyed(key, chain, blockSize);
            Bytes pieces(plain.size());
            const std::size_t first = static_cast<std::size_t>(blockSize);
            cipher.Encrypt(AsChars(plain), AsChars(pieces), first, mode);
            cipher.Encrypt(AsChars(plain) + first, AsChars(pieces) + first, plain.size() - first,
                           mode);
            EXPECT_EQ(whole, pieces);

            cipher.MakeKey(AsChars(key), AsChars(chain), 16, blockSize);
            Bytes again(plain.size());
            cipher.Decrypt(AsChars(whole), AsChars(again), whole.size(), mode);
            EXPECT_EQ(plain, again);
        }
    }
}

TEST(CAesCipherTest, InPlaceMatchesSeparateBuffers)
{
    RandomBytes random;
    const Bytes key = random.Next(24);
    const Bytes chain = random.Next(32);
    for (int blockSize : {16, 32})
    {
        const Bytes plain = random.Next(static_cast<std::size_t>(blockSize) * 3);
        for (int mode : {CAesCipher::ECB, CAesCipher::CBC, CAesCipher::CFB})
        {
            SCOPED_TRACE(testing::Message() << blockSize << " " << ModeName(mode));
            const Bytes expected = Encrypted(key, chain, blockSize, plain, mode);
            Bytes buffer = plain;
            Keyed(key, chain, blockSize)
                .Encrypt(AsChars(buffer), AsChars(buffer), buffer.size(), mode);
            EXPECT_EQ(expected, buffer);
            Keyed(key, chain, blockSize)
                .Decrypt(AsChars(buffer), AsChars(buffer), buffer.size(), mode);
            EXPECT_EQ(plain, buffer);
        }
    }
}

TEST(CAesCipherTest, MakeKeyRejectsBadArguments)
{
    const Bytes key = Counting(64);
    const struct
    {
        const char* key;
        int keyLength;
        int blockSize;
    } cases[] = {
        {nullptr, 16, 16},      {AsChars(key), 0, 16},  {AsChars(key), 15, 16},
        {AsChars(key), 17, 16}, {AsChars(key), 64, 16}, {AsChars(key), -16, 16},
        {AsChars(key), 16, 8},  {AsChars(key), 16, 20}, {AsChars(key), 16, 64},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.keyLength << "/" << c.blockSize);
        CAesCipher cipher;
        ExpectBareException([&] { cipher.MakeKey(c.key, nullptr, c.keyLength, c.blockSize); },
                            true);
        // A refused key leaves the cipher unkeyed.
        char block[16] = {};
        ExpectBareException([&] { cipher.EncryptBlock(block, block); }, false);
    }
}

TEST(CAesCipherTest, RefusesWorkWithoutKey)
{
    CAesCipher cipher;
    char buffer[32] = {};
    ExpectBareException([&] { cipher.EncryptBlock(buffer, buffer); }, false);
    ExpectBareException([&] { cipher.DecryptBlock(buffer, buffer); }, false);
    ExpectBareException([&] { cipher.Encrypt(buffer, buffer, 16); }, false);
    ExpectBareException([&] { cipher.Decrypt(buffer, buffer, 16); }, false);
}

TEST(CAesCipherTest, RefusesPartialBlocksAndUnknownModes)
{
    const Bytes key = Counting(16);
    CAesCipher cipher = Keyed(key, {}, 16);
    char buffer[48] = {};
    for (std::size_t length : {0, 1, 15, 17, 40})
    {
        SCOPED_TRACE(length);
        ExpectBareException([&] { cipher.Decrypt(buffer, buffer, length); }, true);
        if (length != 0)
            ExpectBareException([&] { cipher.Encrypt(buffer, buffer, length); }, true);
    }
    ExpectBareException([&] { cipher.Encrypt(buffer, buffer, 16, 3); }, true);
    ExpectBareException([&] { cipher.Decrypt(buffer, buffer, 16, -1); }, true);
    EXPECT_NO_THROW(cipher.Encrypt(buffer, buffer, 0));

    CAesCipher wide = Keyed(key, {}, 32);
    ExpectBareException([&] { wide.Decrypt(buffer, buffer, 16); }, true);
    EXPECT_NO_THROW(wide.Decrypt(buffer, buffer, 32));
}
