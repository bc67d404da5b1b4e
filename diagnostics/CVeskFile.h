#pragma once

#include "VeskExport.h"

#include <cstdio>
#include <string>

namespace vesk::common
{

// Owner of one buffered binary file stream. Short reads and writes become
// logged CVeskExceptions.
class VESK_EXPORT CVeskFile
{
public:
    // forWriting: "wb"; else createIfMissing: created empty when missing,
    // then "rb"; else "rb". Files it creates are owner-only.
    CVeskFile(const char* fileName, bool forWriting, bool createIfMissing);
    ~CVeskFile();

    CVeskFile(const CVeskFile&) = delete;
    CVeskFile& operator=(const CVeskFile&) = delete;

    unsigned long Read(void* buffer, unsigned long itemSize, unsigned long itemCount,
                       bool requireAll);
    unsigned long Write(const void* buffer, unsigned long itemSize, unsigned long itemCount);
    unsigned long GetPosition() const;
    unsigned long GetLength() const;

    // Pushes written data to the disk (fflush + fsync); throws on failure.
    void Flush();
    const std::string& GetFileName() const { return m_fileName; }

private:
    std::string m_fileName;
    FILE* m_stream = nullptr;
};

} // namespace vesk::common
