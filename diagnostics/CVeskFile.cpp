#include "diagnostics/CVeskFile.h"

#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"

#include <cerrno>
#include <cstring>

namespace vesk::common
{
namespace
{
// The library's failure pattern: log the exception at Error under the
// throwing function's name, then throw it.
[[noreturn]] void ThrowLogged(const char* functionName, const CVeskException& exception)
{
    CVeskLogger(functionName, SeverityError).LogEvent(exception);
    throw exception;
}

[[noreturn]] void ThrowFileError(const char* functionName, const char* call,
                                 const std::string& fileName, int error)
{
    ThrowLogged(functionName, CVeskException("%s(\"%s\") failed: %s", call, fileName.c_str(),
                                             std::strerror(error)));
}

// itemSize * itemCount in bytes; false when it does not fit.
bool ByteCount(unsigned long itemSize, unsigned long itemCount, std::size_t& bytes)
{
    return !__builtin_mul_overflow(itemSize, itemCount, &bytes);
}
} // namespace

CVeskFile::CVeskFile(const char* fileName, bool forWriting, bool createIfMissing)
{
    static constexpr const char* Function = "vesk::common::CVeskFile::CVeskFile";
    if (fileName == nullptr || *fileName == '\0')
        ThrowLogged(Function, CVeskException("File name is empty (it was not provided)"));
    m_fileName = fileName;

    if (!forWriting && createIfMissing)
    {
        FILE* probe = CFileSystem::OpenFile(fileName, "ab");
        if (probe == nullptr)
            ThrowFileError(Function, "fopen", m_fileName, errno);
        std::fclose(probe);
    }
    m_stream = CFileSystem::OpenFile(fileName, forWriting ? "wb" : "rb");
    if (m_stream == nullptr)
        ThrowFileError(Function, "fopen", m_fileName, errno);
}

CVeskFile::~CVeskFile()
{
    if (m_stream != nullptr)
        std::fclose(m_stream);
}

unsigned long CVeskFile::Read(void* buffer, unsigned long itemSize, unsigned long itemCount,
                              bool requireAll)
{
    static constexpr const char* Function = "vesk::common::CVeskFile::Read";
    std::size_t bytes = 0;
    if (!ByteCount(itemSize, itemCount, bytes))
        ThrowFileError(Function, "fread", m_fileName, EOVERFLOW);
    if (bytes == 0)
        return itemCount;
    const long position = std::ftell(m_stream);
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, bytes, m_stream);
    if (got == bytes)
        return itemCount;
    if (std::ferror(m_stream) != 0)
        ThrowFileError(Function, "fread", m_fileName, errno != 0 ? errno : EIO);
    if (got % itemSize == 0 && !requireAll)
        return got / itemSize;
    ThrowLogged(Function,
                CVeskException("Short read of \"%s\": %zu of %zu bytes at byte offset %ld",
                               m_fileName.c_str(), got, bytes, position));
}

unsigned long CVeskFile::Write(const void* buffer, unsigned long itemSize, unsigned long itemCount)
{
    static constexpr const char* Function = "vesk::common::CVeskFile::Write";
    std::size_t bytes = 0;
    if (!ByteCount(itemSize, itemCount, bytes))
        ThrowFileError(Function, "fwrite", m_fileName, EOVERFLOW);
    if (bytes == 0)
        return itemCount;
    errno = 0;
    const std::size_t written = CFileSystem::WriteFile(m_stream, buffer, bytes, m_fileName.c_str());
    if (written == bytes)
        return itemCount;
    const int error = errno != 0 ? errno : EIO;
    ThrowLogged(Function,
                CVeskException("fwrite(\"%s\") failed: %s (short write: %zu of %zu bytes written)",
                               m_fileName.c_str(), std::strerror(error), written, bytes));
}

unsigned long CVeskFile::GetPosition() const
{
    return static_cast<unsigned long>(std::ftell(m_stream));
}

unsigned long CVeskFile::GetLength() const
{
    const long position = std::ftell(m_stream);
    std::fseek(m_stream, 0, SEEK_END);
    const long length = std::ftell(m_stream);
    std::fseek(m_stream, position, SEEK_SET);
    return static_cast<unsigned long>(length);
}

void CVeskFile::Flush()
{
    errno = 0;
    if (!CFileSystem::FlushFile(m_stream, m_fileName.c_str()))
        ThrowFileError("vesk::common::CVeskFile::Flush", "fflush/fsync", m_fileName,
                       errno != 0 ? errno : EIO);
}

} // namespace vesk::common
