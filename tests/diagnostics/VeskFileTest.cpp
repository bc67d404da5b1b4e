#include "LogTestSupport.h"

#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskFile.h"
#include "support/CTestEnvironment.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace vesk::common;
using vesk::test::CTestEnvironment;
using Lines = std::vector<std::string>;

namespace
{
class VeskFileTest : public vesk::test::CLogTest
{
protected:
    // Runs the action, which must throw a CVeskException with the message,
    // and expects exactly that one Error record from the function.
    void ExpectLoggedThrow(const std::function<void()>& action, const std::string& function,
                           const std::string& message)
    {
        std::filesystem::remove(LogFile());
        try
        {
            action();
            ADD_FAILURE() << "no exception";
        }
        catch (const CVeskException& e)
        {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_EQ(Bodies(LogFile()), Lines{"Error <" + function + "()>: " + message});
    }

    std::string Path(const char* name) const { return Folder() + "/" + name; }

    static std::string OpenFailure(const std::string& path, int error)
    {
        return "fopen(\"" + path + "\") failed: " + std::strerror(error);
    }
};

constexpr const char* Constructor = "vesk::common::CVeskFile::CVeskFile";
constexpr const char* ReadName = "vesk::common::CVeskFile::Read";
} // namespace

TEST_F(VeskFileTest, EmptyNameThrowsAndLogsOnce)
{
    for (const char* name : {"", static_cast<const char*>(nullptr)})
        ExpectLoggedThrow([name] { CVeskFile file(name, false, true); }, Constructor,
                          "File name is empty (it was not provided)");
}

TEST_F(VeskFileTest, MissingFileIsCreatedOnlyWhenAskedFor)
{
    const std::string path = Path("missing");
    ExpectLoggedThrow([&] { CVeskFile file(path.c_str(), false, false); }, Constructor,
                      OpenFailure(path, ENOENT));
    EXPECT_FALSE(CFileSystem::Exists(path));

    {
        CVeskFile file(path.c_str(), false, true);
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(CFileSystem::FileSize(path), 0);

    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // An existing file is left as it is by (false, true) and truncated by writing.
    CTestEnvironment::WriteFile(path, "abc");
    {
        CVeskFile file(path.c_str(), false, true);
        EXPECT_EQ(file.GetLength(), 3u);
    }
    {
        CVeskFile file(path.c_str(), true, false);
        EXPECT_EQ(file.GetLength(), 0u);
    }
}

TEST_F(VeskFileTest, WrittenItemsReadBack)
{
    const std::string path = Path("data");
    const char text[] = "0123456789";
    {
        CVeskFile file(path.c_str(), true, true);
        EXPECT_EQ(file.Write(text, 2, 5), 5u);
        EXPECT_EQ(file.GetPosition(), 10u);
        file.Flush();
    }
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    CVeskFile file(path.c_str(), false, false);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 5, 2, true), 2u);
    EXPECT_STREQ(buffer, text);
}

TEST_F(VeskFileTest, ShortReads)
{
    const std::string path = Path("six");
    CTestEnvironment::WriteFile(path, "abcdef");
    CVeskFile file(path.c_str(), false, false);
    char buffer[8] = {};

    EXPECT_EQ(file.Read(buffer, 2, 4, false), 3u); // whole items up to the end
    EXPECT_EQ(file.Read(buffer, 4, 1, false), 0u); // clean end of file
    // A short read says so, with where it happened, never "failed: Success".
    ExpectLoggedThrow([&] { file.Read(buffer, 4, 1, true); }, ReadName,
                      "Short read of \"" + path + "\": 0 of 4 bytes at byte offset 6");

    CVeskFile partial(path.c_str(), false, false);
    partial.Read(buffer, 4, 1, true);
    ExpectLoggedThrow([&] { partial.Read(buffer, 4, 1, false); }, ReadName,
                      "Short read of \"" + path + "\": 2 of 4 bytes at byte offset 4");

    // A read error is not taken for the end of the file.
    const std::string folder = Path("folder");
    std::filesystem::create_directory(folder);
    CVeskFile directory(folder.c_str(), false, false);
    ExpectLoggedThrow([&] { directory.Read(buffer, 1, 4, false); }, ReadName,
                      "fread(\"" + folder + "\") failed: " + std::strerror(EISDIR));
}

TEST_F(VeskFileTest, ZeroSizedTransfersDoNotTouchTheFile)
{
    const std::string path = Path("four");
    CTestEnvironment::WriteFile(path, "abcd");
    {
        CVeskFile file(path.c_str(), false, false);
        char buffer[4] = {};
        EXPECT_EQ(file.Read(buffer, 0, 7, true), 7u);
        EXPECT_EQ(file.Read(buffer, 4, 0, true), 0u);
        EXPECT_EQ(file.GetPosition(), 0u);
    }
    CVeskFile out(Path("empty").c_str(), true, false);
    EXPECT_EQ(out.Write("x", 0, 3), 3u);
    EXPECT_EQ(out.Write("x", 1, 0), 0u);
    EXPECT_EQ(out.GetLength(), 0u);
}

TEST_F(VeskFileTest, GetLengthKeepsThePosition)
{
    const std::string path = Path("ten");
    CTestEnvironment::WriteFile(path, "0123456789");
    CVeskFile file(path.c_str(), false, false);
    char buffer[3];
    file.Read(buffer, 3, 1, true);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 3u);
    file.Read(buffer, 1, 1, true);
    EXPECT_EQ(buffer[0], '3');
}

TEST_F(VeskFileTest, FailedWriteAndFlushThrowLogged)
{
    const std::string path = Path("out");
    CVeskFile file(path.c_str(), true, false);
    InjectFault(CFileSystem::Operation::Write, path, ENOSPC);
    ExpectLoggedThrow([&] { file.Write("abc", 1, 3); }, "vesk::common::CVeskFile::Write",
                      "fwrite(\"" + path + "\") failed: " + std::strerror(ENOSPC) +
                          " (short write: 0 of 3 bytes written)");
    InjectFault(CFileSystem::Operation::Flush, path, EIO);
    ExpectLoggedThrow([&] { file.Flush(); }, "vesk::common::CVeskFile::Flush",
                      "fflush/fsync(\"" + path + "\") failed: " + std::strerror(EIO));
    InjectFault(CFileSystem::Operation::Open, path, EACCES);
    ExpectLoggedThrow([&] { CVeskFile again(path.c_str(), false, true); }, Constructor,
                      OpenFailure(path, EACCES));
}
