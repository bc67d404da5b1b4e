#include "config/CAesCipher.h"

#include <openssl/evp.h>

#include <array>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vesk::common
{
namespace
{
using Word = std::uint32_t;
using ByteTable = std::array<std::uint8_t, 256>;
using WordTable = std::array<Word, 256>;

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    while (b != 0)
    {
        if ((b & 1) != 0)
            product ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1b : 0));
        b >>= 1;
    }
    return product;
}

// x^254 is the multiplicative inverse of x (and maps 0 to 0).
constexpr std::uint8_t Inverse(std::uint8_t x)
{
    std::uint8_t result = 1;
    std::uint8_t power = x;
    for (int exponent = 254; exponent != 0; exponent >>= 1)
    {
        if ((exponent & 1) != 0)
            result = Multiply(result, power);
        power = Multiply(power, power);
    }
    return result;
}

constexpr std::uint8_t RotateByte(std::uint8_t x, int shift)
{
    return static_cast<std::uint8_t>((x << shift) | (x >> (8 - shift)));
}

// Inversion followed by the affine transformation of the standard.
constexpr ByteTable MakeSBox()
{
    ByteTable box{};
    for (int x = 0; x < 256; ++x)
    {
        const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
        box[x] = static_cast<std::uint8_t>(b ^ RotateByte(b, 1) ^ RotateByte(b, 2) ^
                                           RotateByte(b, 3) ^ RotateByte(b, 4) ^ 0x63);
    }
    return box;
}

constexpr ByteTable MakeInverse(const ByteTable& box)
{
    ByteTable inverse{};
    for (int x = 0; x < 256; ++x)
        inverse[box[x]] = static_cast<std::uint8_t>(x);
    return inverse;
}

constexpr Word PackColumn(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return (Word{b0} << 24) | (Word{b1} << 16) | (Word{b2} << 8) | Word{b3};
}

constexpr Word RotateRight(Word w, int bits)
{
    return (w >> bits) | (w << (32 - bits));
}

// One column of MixColumns (coefficients 2 1 1 3) applied to the substituted byte.
constexpr WordTable MakeEncryptTable(const ByteTable& box)
{
    WordTable table{};
    for (int x = 0; x < 256; ++x)
    {
        const std::uint8_t s = box[x];
        table[x] = PackColumn(Multiply(s, 2), s, s, Multiply(s, 3));
    }
    return table;
}

// One column of InvMixColumns (coefficients 14 9 13 11) applied to the substituted byte.
constexpr WordTable MakeDecryptTable(const ByteTable& inverseBox)
{
    WordTable table{};
    for (int x = 0; x < 256; ++x)
    {
        const std::uint8_t s = inverseBox[x];
        table[x] = PackColumn(Multiply(s, 14), Multiply(s, 9), Multiply(s, 13), Multiply(s, 11));
    }
    return table;
}

constexpr ByteTable SBox = MakeSBox();
constexpr ByteTable InverseSBox = MakeInverse(SBox);
constexpr WordTable EncryptTable = MakeEncryptTable(SBox);
constexpr WordTable DecryptTable = MakeDecryptTable(InverseSBox);

static_assert(SBox[0x00] == 0x63 && SBox[0x53] == 0xed && SBox[0xff] == 0x16);
static_assert(InverseSBox[0x63] == 0x00 && InverseSBox[0x00] == 0x52);

constexpr std::uint8_t ByteOf(Word w, int index)
{
    return static_cast<std::uint8_t>(w >> (24 - 8 * index));
}

// Column c of a round takes row r from column c + shift[r] (encryption).
struct RowShifts
{
    int row1;
    int row2;
    int row3;
};

constexpr RowShifts ShiftsFor(int blockWords)
{
    return blockWords == 8 ? RowShifts{1, 3, 4} : RowShifts{1, 2, 3};
}

Word SubstituteWord(Word w)
{
    return PackColumn(SBox[ByteOf(w, 0)], SBox[ByteOf(w, 1)], SBox[ByteOf(w, 2)],
                      SBox[ByteOf(w, 3)]);
}

Word InverseMixColumn(Word w)
{
    // The decryption tables start with the inverse S-box; undo it first.
    return DecryptTable[SBox[ByteOf(w, 0)]] ^ RotateRight(DecryptTable[SBox[ByteOf(w, 1)]], 8) ^
           RotateRight(DecryptTable[SBox[ByteOf(w, 2)]], 16) ^
           RotateRight(DecryptTable[SBox[ByteOf(w, 3)]], 24);
}

void LoadBlock(const char* in, Word* state, int words)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(in);
    for (int c = 0; c < words; ++c)
        state[c] = PackColumn(bytes[4 * c], bytes[4 * c + 1], bytes[4 * c + 2], bytes[4 * c + 3]);
}

void StoreBlock(const Word* state, char* out, int words)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    for (int c = 0; c < words; ++c)
        for (int i = 0; i < 4; ++i)
            bytes[4 * c + i] = ByteOf(state[c], i);
}

void XorInto(char* target, const char* source, int length)
{
    for (int i = 0; i < length; ++i)
        target[i] = static_cast<char>(target[i] ^ source[i]);
}

bool IsValidLength(int length)
{
    return length == 16 || length == 24 || length == 32;
}

[[noreturn]] void ThrowBadArgument()
{
    throw std::invalid_argument("");
}

[[noreturn]] void ThrowNoKey()
{
    throw std::logic_error("");
}

std::atomic<bool> g_openSslAllowed{true};

// ECB over whole blocks on a context made by MakeKey; exact overlap of in
// and out is allowed. The length is handed over in pieces an int can count.
void RunContext(EVP_CIPHER_CTX* context, const char* in, char* out, std::size_t length)
{
    constexpr std::size_t piece = std::size_t{1} << 30;
    while (length != 0)
    {
        const std::size_t now = length < piece ? length : piece;
        int written = 0;
        if (EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(out), &written,
                             reinterpret_cast<const unsigned char*>(in),
                             static_cast<int>(now)) != 1 ||
            static_cast<std::size_t>(written) != now)
            throw std::runtime_error("");
        in += now;
        out += now;
        length -= now;
    }
}
} // namespace

void CAesCipher::ContextFree::operator()(EVP_CIPHER_CTX* context) const
{
    EVP_CIPHER_CTX_free(context);
}

void CAesCipher::AllowOpenSsl(bool allowed)
{
    g_openSslAllowed.store(allowed, std::memory_order_relaxed);
}

CAesCipher::CAesCipher() = default;

CAesCipher::Context CAesCipher::OpenSslContext(const char* key, int keyLength, bool encrypt)
{
    const EVP_CIPHER* cipher = keyLength == 16   ? EVP_aes_128_ecb()
                               : keyLength == 24 ? EVP_aes_192_ecb()
                                                 : EVP_aes_256_ecb();
    Context context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr,
                          reinterpret_cast<const unsigned char*>(key), nullptr,
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return nullptr;
    return context;
}

void CAesCipher::MakeKey(const char* key, const char* chain, int keyLength, int blockSize)
{
    if (key == nullptr || !IsValidLength(keyLength) || !IsValidLength(blockSize))
        ThrowBadArgument();

    m_keyInitialised = false;
    m_encryptContext.reset();
    m_decryptContext.reset();
    m_keyLength = keyLength;
    m_blockSize = blockSize;
    if (chain != nullptr)
        std::memcpy(m_chain, chain, static_cast<std::size_t>(blockSize));
    else
        std::memset(m_chain, 0, sizeof m_chain);
    m_rounds = (keyLength > blockSize ? keyLength : blockSize) / 4 + 6;

    ExpandKey(key);
    if (blockSize == 16 && g_openSslAllowed.load(std::memory_order_relaxed))
    {
        Context encrypt = OpenSslContext(key, keyLength, true);
        Context decrypt = OpenSslContext(key, keyLength, false);
        // Should OpenSSL fail to set up, the own tables give the same bytes.
        if (encrypt && decrypt)
        {
            m_encryptContext = std::move(encrypt);
            m_decryptContext = std::move(decrypt);
        }
    }
    m_keyInitialised = true;
}

void CAesCipher::ExpandKey(const char* key)
{
    const int keyWords = m_keyLength / 4;
    const int blockWords = m_blockSize / 4;
    const int totalWords = blockWords * (m_rounds + 1);

    Word schedule[(MaxRounds + 1) * MaxBlockWords];
    LoadBlock(key, schedule, keyWords);
    std::uint8_t roundConstant = 1;
    for (int i = keyWords; i < totalWords; ++i)
    {
        Word temp = schedule[i - 1];
        if (i % keyWords == 0)
        {
            temp = SubstituteWord((temp << 8) | (temp >> 24)) ^ (Word{roundConstant} << 24);
            roundConstant = Multiply(roundConstant, 2);
        }
        else if (keyWords > 6 && i % keyWords == 4)
        {
            temp = SubstituteWord(temp);
        }
        schedule[i] = schedule[i - keyWords] ^ temp;
    }

    for (int round = 0; round <= m_rounds; ++round)
        for (int c = 0; c < blockWords; ++c)
            m_encryptKeys[round][c] = schedule[round * blockWords + c];

    // Equivalent inverse cipher: round keys in reverse order, the inner ones
    // passed through InvMixColumns.
    for (int round = 0; round <= m_rounds; ++round)
    {
        for (int c = 0; c < blockWords; ++c)
        {
            const Word w = m_encryptKeys[m_rounds - round][c];
            m_decryptKeys[round][c] = (round == 0 || round == m_rounds) ? w : InverseMixColumn(w);
        }
    }
}

void CAesCipher::EncryptBlock(const char* in, char* out)
{
    if (!m_keyInitialised)
        ThrowNoKey();
    if (m_encryptContext)
        RunContext(m_encryptContext.get(), in, out, 16);
    else
        PortableEncryptBlock(in, out);
}

void CAesCipher::DecryptBlock(const char* in, char* out)
{
    if (!m_keyInitialised)
        ThrowNoKey();
    if (m_decryptContext)
        RunContext(m_decryptContext.get(), in, out, 16);
    else
        PortableDecryptBlock(in, out);
}

void CAesCipher::PortableEncryptBlock(const char* in, char* out) const
{
    const int words = m_blockSize / 4;
    const RowShifts shift = ShiftsFor(words);
    Word state[MaxBlockWords];
    Word next[MaxBlockWords];
    LoadBlock(in, state, words);
    for (int c = 0; c < words; ++c)
        state[c] ^= m_encryptKeys[0][c];

    for (int round = 1; round < m_rounds; ++round)
    {
        for (int c = 0; c < words; ++c)
        {
            next[c] = EncryptTable[ByteOf(state[c], 0)] ^
                      RotateRight(EncryptTable[ByteOf(state[(c + shift.row1) % words], 1)], 8) ^
                      RotateRight(EncryptTable[ByteOf(state[(c + shift.row2) % words], 2)], 16) ^
                      RotateRight(EncryptTable[ByteOf(state[(c + shift.row3) % words], 3)], 24) ^
                      m_encryptKeys[round][c];
        }
        std::memcpy(state, next, sizeof state);
    }

    for (int c = 0; c < words; ++c)
    {
        next[c] =
            PackColumn(SBox[ByteOf(state[c], 0)], SBox[ByteOf(state[(c + shift.row1) % words], 1)],
                       SBox[ByteOf(state[(c + shift.row2) % words], 2)],
                       SBox[ByteOf(state[(c + shift.row3) % words], 3)]) ^
            m_encryptKeys[m_rounds][c];
    }
    StoreBlock(next, out, words);
}

void CAesCipher::PortableDecryptBlock(const char* in, char* out) const
{
    const int words = m_blockSize / 4;
    const RowShifts shift = ShiftsFor(words);
    // Inverse row shifts take row r from column c - shift[r].
    const int back1 = words - shift.row1;
    const int back2 = words - shift.row2;
    const int back3 = words - shift.row3;
    Word state[MaxBlockWords];
    Word next[MaxBlockWords];
    LoadBlock(in, state, words);
    for (int c = 0; c < words; ++c)
        state[c] ^= m_decryptKeys[0][c];

    for (int round = 1; round < m_rounds; ++round)
    {
        for (int c = 0; c < words; ++c)
        {
            next[c] = DecryptTable[ByteOf(state[c], 0)] ^
                      RotateRight(DecryptTable[ByteOf(state[(c + back1) % words], 1)], 8) ^
                      RotateRight(DecryptTable[ByteOf(state[(c + back2) % words], 2)], 16) ^
                      RotateRight(DecryptTable[ByteOf(state[(c + back3) % words], 3)], 24) ^
                      m_decryptKeys[round][c];
        }
        std::memcpy(state, next, sizeof state);
    }

    for (int c = 0; c < words; ++c)
    {
        next[c] = PackColumn(InverseSBox[ByteOf(state[c], 0)],
                             InverseSBox[ByteOf(state[(c + back1) % words], 1)],
                             InverseSBox[ByteOf(state[(c + back2) % words], 2)],
                             InverseSBox[ByteOf(state[(c + back3) % words], 3)]) ^
                  m_decryptKeys[m_rounds][c];
    }
    StoreBlock(next, out, words);
}

void CAesCipher::CheckRequest(std::size_t length, int mode, bool allowEmpty) const
{
    if (!m_keyInitialised)
        ThrowNoKey();
    if (mode != ECB && mode != CBC && mode != CFB)
        ThrowBadArgument();
    if ((length == 0 && !allowEmpty) || length % static_cast<std::size_t>(m_blockSize) != 0)
        ThrowBadArgument();
}

void CAesCipher::Encrypt(const char* in, char* out, std::size_t length, int mode)
{
    CheckRequest(length, mode, true);
    if (m_encryptContext && mode == ECB)
    {
        RunContext(m_encryptContext.get(), in, out, length);
        return;
    }

    const std::size_t size = static_cast<std::size_t>(m_blockSize);
    char block[MaxBlockWords * 4];
    for (std::size_t offset = 0; offset < length; offset += size)
    {
        const char* input = in + offset;
        char* output = out + offset;
        switch (mode)
        {
        case ECB:
            EncryptBlock(input, output);
            break;
        case CBC:
            XorInto(m_chain, input, m_blockSize);
            EncryptBlock(m_chain, block);
            std::memcpy(output, block, size);
            std::memcpy(m_chain, block, size);
            break;
        default: // CFB
            EncryptBlock(m_chain, block);
            XorInto(block, input, m_blockSize);
            std::memcpy(output, block, size);
            std::memcpy(m_chain, block, size);
            break;
        }
    }
}

void CAesCipher::Decrypt(const char* in, char* out, std::size_t length, int mode)
{
    CheckRequest(length, mode, false);
    if (m_decryptContext && mode == ECB)
    {
        RunContext(m_decryptContext.get(), in, out, length);
        return;
    }

    const std::size_t size = static_cast<std::size_t>(m_blockSize);
    char block[MaxBlockWords * 4];
    char saved[MaxBlockWords * 4];
    for (std::size_t offset = 0; offset < length; offset += size)
    {
        const char* input = in + offset;
        char* output = out + offset;
        switch (mode)
        {
        case ECB:
            DecryptBlock(input, output);
            break;
        case CBC:
            // The input block becomes the chain; keep it in case out == in.
            std::memcpy(saved, input, size);
            DecryptBlock(saved, block);
            XorInto(block, m_chain, m_blockSize);
            std::memcpy(output, block, size);
            std::memcpy(m_chain, saved, size);
            break;
        default: // CFB
            std::memcpy(saved, input, size);
            EncryptBlock(m_chain, block);
            XorInto(block, saved, m_blockSize);
            std::memcpy(output, block, size);
            std::memcpy(m_chain, saved, size);
            break;
        }
    }
}

} // namespace vesk::common
