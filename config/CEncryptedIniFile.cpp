#include "config/CEncryptedIniFile.h"

#include "config/KeyText.h"

#include <cstring>
#include <vector>

namespace vesk::common
{
namespace
{
constexpr std::size_t KeyBytes = 16;
constexpr std::size_t BlockBytes = 16;
} // namespace

void CEncryptedIniFile::SetKey(const std::string& first, const std::string& second)
{
    // A key text shorter than the key is padded with zero bytes.
    const std::string keyText = MixKeyStrings(first, second);
    char key[KeyBytes] = {};
    std::memcpy(key, keyText.data(), keyText.size() < KeyBytes ? keyText.size() : KeyBytes);
    const char chain[32] = {};
    m_cipher.MakeKey(key, chain, static_cast<int>(KeyBytes), static_cast<int>(BlockBytes));
}

std::string CEncryptedIniFile::ReadValue(const std::string& section, const std::string& key,
                                         bool decrypt) const
{
    const std::string text = GetValue(section, key);
    return decrypt ? Decipher(text) : text;
}

std::string CEncryptedIniFile::Decipher(const std::string& text) const
{
    if (text.empty())
        return text;

    // HexToBytes writes a zero byte after the decoded bytes; it also ends the
    // decrypted text when the last block holds no zero of its own.
    std::vector<unsigned char> bytes((text.size() + 1) / 2 + 1);
    const std::size_t count = HexToBytes(text.data(), text.size(), bytes.data());
    std::vector<char> plain(count + 1, '\0');
    m_cipher.Decrypt(reinterpret_cast<const char*>(bytes.data()), plain.data(), count,
                     CAesCipher::ECB);
    return std::string(plain.data(), strnlen(plain.data(), count));
}

bool CEncryptedIniFile::WriteValue(const std::string& section, const std::string& key,
                                   const std::string& value, bool encrypt)
{
    return SetValue(section, key, StoredForm(value, encrypt));
}

std::string CEncryptedIniFile::StoredForm(const std::string& value, bool encrypt)
{
    if (!encrypt || value.empty())
        return value;

    const std::size_t padded = (value.size() + BlockBytes - 1) / BlockBytes * BlockBytes;
    std::vector<char> buffer(padded, '\0');
    std::memcpy(buffer.data(), value.data(), value.size());
    m_cipher.Encrypt(buffer.data(), buffer.data(), padded, CAesCipher::ECB);
    return BytesToHex(reinterpret_cast<const unsigned char*>(buffer.data()), padded);
}

} // namespace vesk::common
