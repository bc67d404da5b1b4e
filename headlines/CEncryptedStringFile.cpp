#include "headlines/CEncryptedStringFile.h"

#include "config/CConfiguration.h"
#include "config/KeyText.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"
#include "diagnostics/StringFormat.h"

#include <algorithm>
#include <cstring>

namespace vesk::common
{
namespace
{
constexpr std::size_t kBlockSize = 16;
// Fields are read in pieces of at most this size, so that a damaged length
// never makes the reader allocate more than the file actually holds.
constexpr std::size_t kReadPiece = 1u << 20;
// The longest text whose padded length still fits the 32-bit prefix.
constexpr std::size_t kMaxTextLength = 0xFFFFFFF0u;

std::uint32_t RoundUpToBlocks(std::size_t length)
{
    return static_cast<std::uint32_t>((length + kBlockSize - 1) / kBlockSize * kBlockSize);
}
} // namespace

CEncryptedStringFile::CEncryptedStringFile(const std::string& fileName, bool forWriting)
    : CEncryptedStringFile(fileName, forWriting, InstallationKeyText())
{
}

CEncryptedStringFile::CEncryptedStringFile(const std::string& fileName, bool forWriting,
                                           const std::string& keyText)
    : m_fileName(fileName), m_file(fileName.c_str(), forWriting, true)
{
    MakeKey(keyText);
    if (!forWriting)
        m_fileLength = m_file.GetLength();
}

CEncryptedStringFile::~CEncryptedStringFile() = default;

std::string CEncryptedStringFile::InstallationKeyText()
{
    const CConfiguration& configuration = CConfiguration::Instance();
    return MixKeyStrings(configuration.GetInstallationID(), configuration.GetChecksum());
}

void CEncryptedStringFile::MakeKey(const std::string& keyText)
{
    // A key text shorter than the key is completed with zero bytes.
    char key[kBlockSize] = {};
    std::memcpy(key, keyText.data(), std::min(keyText.size(), sizeof key));
    const char chain[32] = {};
    m_cipher.MakeKey(key, chain, 16, 16);
}

void CEncryptedStringFile::ReadBytes(std::uint32_t length)
{
    m_enciphered.clear();
    std::size_t done = 0;
    while (done < length)
    {
        const std::size_t piece = std::min<std::size_t>(length - done, kReadPiece);
        m_enciphered.resize(done + piece);
        m_file.Read(m_enciphered.data() + done, 1, piece, true);
        done += piece;
    }
}

std::string CEncryptedStringFile::ReadString(bool required)
{
    m_fieldOffset = m_file.GetPosition();
    unsigned char prefix[4];
    const unsigned long got = m_file.Read(prefix, 1, sizeof prefix, false);
    if (got == 0 && !required)
        return std::string();
    if (got == 0)
        throw CDamagedFieldException("the file ends where a field is due");
    if (got < sizeof prefix)
        throw CDamagedFieldException(
            FormatString("the file ends inside the length of a field (%lu of 4 bytes)", got));
    const std::uint32_t length = std::uint32_t{prefix[0]} | std::uint32_t{prefix[1]} << 8 |
                                 std::uint32_t{prefix[2]} << 16 | std::uint32_t{prefix[3]} << 24;
    if (length % kBlockSize != 0)
        throw CDamagedFieldException(
            FormatString("field length %u is not a multiple of 16", length));
    const unsigned long left = m_fileLength - std::min(m_fileLength, m_fieldOffset + 4);
    if (length > left)
        throw CDamagedFieldException(FormatString(
            "field length %u runs past the end of the file (%lu bytes left)", length, left));
    ReadBytes(length);
    if (length == 0)
        return std::string();

    m_plain.resize(length);
    m_cipher.Decrypt(m_enciphered.data(), m_plain.data(), length, CAesCipher::ECB);
    const std::size_t end = m_plain.find('\0');
    return m_plain.substr(0, end);
}

void CEncryptedStringFile::WriteString(const std::string& text)
{
    if (text.size() > kMaxTextLength)
    {
        const CVeskException e("Text of %zu bytes is too long for \"%s\"", text.size(),
                               m_fileName.c_str());
        CVeskLogger("vesk::common::CEncryptedStringFile::WriteString").LogEvent(e);
        throw e;
    }
    const std::uint32_t length = RoundUpToBlocks(text.size());
    const unsigned char prefix[4] = {
        static_cast<unsigned char>(length),
        static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length >> 16),
        static_cast<unsigned char>(length >> 24),
    };
    m_file.Write(prefix, sizeof prefix, 1);
    if (length == 0)
        return;

    m_plain.assign(text);
    m_plain.resize(length, '\0');
    m_enciphered.resize(length);
    m_cipher.Encrypt(m_plain.data(), m_enciphered.data(), length, CAesCipher::ECB);
    m_file.Write(m_enciphered.data(), 1, length);
}

void CEncryptedStringFile::Flush()
{
    m_file.Flush();
}

} // namespace vesk::common
