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
// The file is read in pieces of this size; a field longer than that (or a
// damaged length) takes as many pieces as the file actually holds.
constexpr std::size_t kReadPiece = 64u << 10;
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
    return MixKeyStrings(configuration.Registration().GetInstallationID(),
                         configuration.Registration().GetChecksum());
}

void CEncryptedStringFile::MakeKey(const std::string& keyText)
{
    // A key text shorter than the key is completed with zero bytes.
    char key[kBlockSize] = {};
    std::memcpy(key, keyText.data(), std::min(keyText.size(), sizeof key));
    const char chain[32] = {};
    m_cipher.MakeKey(key, chain, 16, 16);
}

bool CEncryptedStringFile::Buffer(std::size_t length)
{
    // Reads in big pieces rather than field by field; a damaged length
    // makes the buffer grow only as far as the file actually goes.
    if (m_readAt != 0 && m_readBuffer.size() - m_readAt < length)
    {
        m_readBuffer.erase(0, m_readAt);
        m_bufferOffset += m_readAt;
        m_readAt = 0;
    }
    while (m_readBuffer.size() - m_readAt < length && !m_readEnd)
    {
        const std::size_t piece = kReadPiece;
        const std::size_t had = m_readBuffer.size();
        m_readBuffer.resize(had + piece);
        const unsigned long got = m_file.Read(m_readBuffer.data() + had, 1, piece, false);
        m_readBuffer.resize(had + got);
        m_readEnd = got < piece;
    }
    return m_readBuffer.size() - m_readAt >= length;
}

const char* CEncryptedStringFile::TakeAfterReading(std::size_t length)
{
    while (!Buffer(length))
    {
        // Cut short: the file reports it as for a direct read at its end
        // (unless it has grown since).
        char next = 0;
        m_file.Read(&next, 1, 1, true);
        m_readBuffer.push_back(next);
        m_readEnd = false;
    }
    const char* bytes = m_readBuffer.data() + m_readAt;
    m_readAt += length;
    return bytes;
}

bool CEncryptedStringFile::TakeField(bool required)
{
    m_fieldOffset = static_cast<unsigned long>(m_bufferOffset + m_readAt);
    if (!IsBuffered(sizeof(std::uint32_t)) && !Buffer(sizeof(std::uint32_t)))
    {
        const unsigned long got = static_cast<unsigned long>(m_readBuffer.size() - m_readAt);
        if (got == 0 && !required)
            return false;
        if (got == 0)
            throw CDamagedFieldException("the file ends where a field is due");
        throw CDamagedFieldException(
            FormatString("the file ends inside the length of a field (%lu of 4 bytes)", got));
    }
    if (std::uint64_t{m_fieldOffset} + 4 > m_readLimit)
        throw CReadLimitException();
    const auto* prefix = reinterpret_cast<const unsigned char*>(Take(4));
    const std::uint32_t length = std::uint32_t{prefix[0]} | std::uint32_t{prefix[1]} << 8 |
                                 std::uint32_t{prefix[2]} << 16 | std::uint32_t{prefix[3]} << 24;
    if (length % kBlockSize != 0)
        throw CDamagedFieldException(
            FormatString("field length %u is not a multiple of 16", length));
    const unsigned long left = m_fileLength - std::min(m_fileLength, m_fieldOffset + 4);
    if (length > left)
        throw CDamagedFieldException(FormatString(
            "field length %u runs past the end of the file (%lu bytes left)", length, left));
    if (std::uint64_t{m_fieldOffset} + 4 + length > m_readLimit)
        throw CReadLimitException();
    m_fieldLengths.push_back(length);
    if (length != 0)
        m_enciphered.append(Take(length), length);
    return true;
}

void CEncryptedStringFile::DecipherFields(std::string_view* texts)
{
    // One call for all the fields keeps the cipher's blocks in flight
    // together instead of waiting on each short field in turn.
    m_plain.resize(m_enciphered.size());
    if (!m_enciphered.empty())
        m_cipher.Decrypt(m_enciphered.data(), m_plain.data(), m_enciphered.size(), CAesCipher::ECB);
    std::size_t at = 0;
    for (std::size_t i = 0; i < m_fieldLengths.size(); ++i)
    {
        const char* text = m_plain.data() + at;
        texts[i] = std::string_view(text, ::strnlen(text, m_fieldLengths[i]));
        at += m_fieldLengths[i];
    }
}

std::string_view CEncryptedStringFile::ReadString(bool required)
{
    std::string_view text;
    m_enciphered.clear();
    m_fieldLengths.clear();
    if (TakeField(required))
        DecipherFields(&text);
    return text;
}

void CEncryptedStringFile::ReadStrings(std::string_view* texts, std::size_t count)
{
    m_enciphered.clear();
    m_fieldLengths.clear();
    for (std::size_t i = 0; i < count; ++i)
        TakeField(true);
    DecipherFields(texts);
}

void CEncryptedStringFile::WriteString(std::string_view text)
{
    if (text.size() > kMaxTextLength)
    {
        const CVeskException e("Text of %zu bytes is too long for \"%s\"", text.size(),
                               m_fileName.c_str());
        CVeskLogger("vesk::common::CEncryptedStringFile::WriteString").LogEvent(e);
        throw e;
    }
    const std::uint32_t length = RoundUpToBlocks(text.size());
    // The length prefix and the enciphered text go out in one write.
    m_enciphered.resize(4 + std::size_t{length});
    m_enciphered[0] = static_cast<char>(length);
    m_enciphered[1] = static_cast<char>(length >> 8);
    m_enciphered[2] = static_cast<char>(length >> 16);
    m_enciphered[3] = static_cast<char>(length >> 24);
    if (length != 0)
    {
        m_plain.assign(text);
        m_plain.resize(length, '\0');
        m_cipher.Encrypt(m_plain.data(), m_enciphered.data() + 4, length, CAesCipher::ECB);
    }
    m_file.Write(m_enciphered.data(), 1, m_enciphered.size());
}

void CEncryptedStringFile::Flush()
{
    m_file.Flush();
}

} // namespace vesk::common
