#pragma once

#include "VeskExport.h"
#include "config/CAesCipher.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::common
{

// What ReadString throws for a damaged field: the file's content is wrong,
// as opposed to a failure to read it.
class VESK_EXPORT CDamagedFieldException : public CVeskException
{
public:
    explicit CDamagedFieldException(const std::string& message) : CVeskException(message) {}
};

// What ReadString throws when a field would end beyond the read limit.
class VESK_EXPORT CReadLimitException : public std::exception
{
public:
    const char* what() const noexcept override { return "the read limit is reached"; }
};

// A file of enciphered text fields. Each field is a little-endian 32-bit
// byte count L (a multiple of 16) followed by L bytes: the text padded with
// zero bytes to L and enciphered with AES-128 in ECB mode. An empty text is
// just L = 0.
class VESK_EXPORT CEncryptedStringFile
{
public:
    // Opens the file (reading creates a missing file empty; writing truncates)
    // under the installation key.
    CEncryptedStringFile(const std::string& fileName, bool forWriting);
    // The same under a key made from the given key text (its first 16 bytes,
    // completed with zero bytes).
    CEncryptedStringFile(const std::string& fileName, bool forWriting, const std::string& keyText);
    virtual ~CEncryptedStringFile();

    CEncryptedStringFile(const CEncryptedStringFile&) = delete;
    CEncryptedStringFile& operator=(const CEncryptedStringFile&) = delete;

    // The next field's text, up to its first zero byte; the view is valid
    // until the next read. At a clean end of the file it gives "" when
    // required is false. A damaged field (the file ends
    // where a field is required or inside one, or its length is not a
    // multiple of 16 or runs past the end of the file) throws a
    // CDamagedFieldException saying what is wrong, without logging it: the
    // reader of the file does. A failure to read throws a logged CVeskException.
    std::string_view ReadString(bool required);
    // The next count fields, all required, read as ReadString would one
    // after the other (a damaged one throws the same way) and deciphered
    // together; the views are valid until the next read.
    void ReadStrings(std::string_view* texts, std::size_t count);
    void WriteString(std::string_view text);
    // Pushes everything written so far to the disk.
    void Flush();

    // Reads stop before the first field that would end beyond this many
    // bytes of the file: ReadString throws a CReadLimitException instead.
    void SetReadLimit(std::uint64_t bytes) { m_readLimit = bytes; }
    // Whether the whole file has been read.
    bool AtEnd() const { return m_bufferOffset + m_readAt >= m_fileLength; }

    const std::string& GetFileName() const { return m_fileName; }
    // Where the field read last (or being read when it failed) starts.
    unsigned long GetFieldOffset() const { return m_fieldOffset; }

    // The key text of the installation: its ID mixed with its checksum.
    static std::string InstallationKeyText();

private:
    void MakeKey(const std::string& keyText);
    // Whether length more bytes are at hand in the read buffer, reading
    // more of the file if not.
    bool Buffer(std::size_t length);
    // The same without reading: the common case, checked inline.
    bool IsBuffered(std::size_t length) const { return m_readBuffer.size() - m_readAt >= length; }
    // The next length bytes of the file; throws like a short read.
    const char* Take(std::size_t length)
    {
        if (!IsBuffered(length))
            return TakeAfterReading(length);
        const char* bytes = m_readBuffer.data() + m_readAt;
        m_readAt += length;
        return bytes;
    }
    const char* TakeAfterReading(std::size_t length);
    // Checks the next field and appends its enciphered bytes to
    // m_enciphered and its length to m_fieldLengths; false at a clean end of
    // the file when the field is not required. Throws like ReadString.
    bool TakeField(bool required);
    // Deciphers the fields taken into texts, one view per field.
    void DecipherFields(std::string_view* texts);

    std::string m_fileName;
    CVeskFile m_file;
    CAesCipher m_cipher;
    // The file's length when opened for reading.
    unsigned long m_fileLength = 0;
    unsigned long m_fieldOffset = 0;
    // Scratch space reused from field to field.
    std::string m_enciphered;
    std::string m_plain;
    std::vector<std::uint32_t> m_fieldLengths;
    // What has been read of the file and not yet taken (from m_readAt on),
    // and where in the file the buffer starts.
    std::string m_readBuffer;
    std::size_t m_readAt = 0;
    std::size_t m_bufferOffset = 0;
    bool m_readEnd = false;
    std::uint64_t m_readLimit = UINT64_MAX;
};

} // namespace vesk::common
