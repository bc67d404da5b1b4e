#pragma once

#include "VeskExport.h"

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace vesk::common
{

// Every file-system call the library makes goes through here, so that files
// and folders it creates are owner-only and tests can inject failures.
class VESK_EXPORT CFileSystem
{
public:
    enum class Operation
    {
        Open,
        Write,
        Flush,
        Rename,
        Remove,
        MakeDirectory,
        SyncFolder,
    };

    // Test seam: when set, it is asked before each operation; a non-zero
    // result is the errno value the operation then fails with. The path is
    // the file being opened, written or removed, the source of a rename and
    // the folder being made.
    using FaultHook = int (*)(Operation operation, const char* path);
    static void SetFaultHook(FaultHook hook);

    // fopen() with the given mode; a file it creates gets createMode. Never
    // waits on what stands at path (a FIFO): only a regular file is read and
    // written blocking. Returns null and sets errno on failure.
    static FILE* OpenFile(const char* path, const char* mode, mode_t createMode = 0600);
    // fwrite()/fflush()+fsync() with the fault seam in front.
    static size_t WriteFile(FILE* stream, const void* data, size_t size, const char* path);
    static bool FlushFile(FILE* stream, const char* path);
    // 0 on success (also when the folder exists), else the errno value.
    static int MakeDirectory(const std::string& path, mode_t mode = 0700);
    static int RenameFile(const std::string& from, const std::string& to);
    static int RemoveFile(const std::string& path);
    static bool Exists(const std::string& path);
    // Size in bytes of the file, or -1 when it cannot be queried.
    static long long FileSize(const std::string& path);
    // MakeDirectory() for every missing folder of the chain. 0 or errno.
    static int MakeDirectories(const std::string& path, mode_t mode = 0700);
    // Appends data to the file (created with createMode when missing) with one
    // write() on an O_APPEND descriptor, so that concurrent appends of whole
    // records never interleave. 0 or errno.
    static int AppendToFile(const std::string& path, const std::string& data,
                            mode_t createMode = 0600);

    // What ReadRegularFile found.
    enum class ReadResult
    {
        Read,       // contents holds the whole file
        Missing,    // no file of that name (contents is empty)
        NotRegular, // a FIFO, device, socket or folder in its place
        TooLarge,   // larger than maxBytes (contents holds its first maxBytes)
        Failed,     // it could not be opened or read (error says why)
    };
    // Reads a file of at most maxBytes without ever blocking on what stands
    // at path: it is opened non-blocking and read only when it is a regular
    // file (a FIFO in its place would otherwise wait for a writer forever).
    // error is the errno value for Failed.
    static ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes,
                                      std::string& contents, int& error);

    // fsync() of a folder, so that a rename inside it survives a power loss.
    // 0 or errno.
    static int SyncFolder(const std::string& folder);
    // The folder part of a path ("." without one).
    static std::string ParentFolder(const std::string& path);

    // Replaces the file with the given contents so that a reader sees either
    // the old or the new file, never a part: a sibling temporary file
    // ("<path>.tmpXXXXXX", a CTemporaryFile) is written, synced to disk and
    // renamed over the target, and then the folder is synced. 0 or errno;
    // on failure problem tells which step failed on which file and why.
    static int ReplaceFileContents(const std::string& path, const std::string& contents,
                                   mode_t createMode, std::string& problem);
    static int ReplaceFileContents(const std::string& path, const std::string& contents,
                                   mode_t createMode = 0600);
};

} // namespace vesk::common
