#include "LogTestSupport.h"

#include "diagnostics/CFileSystem.h"
#include "support/CTestEnvironment.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using namespace vesk::common;
using vesk::test::CTestEnvironment;

namespace
{
class FileSystemTest : public vesk::test::CLogTest
{
protected:
    static unsigned Mode(const std::string& path)
    {
        struct stat info
        {
        };
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    // Files left beside the target, e.g. temporary ones.
    std::size_t EntryCount() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder()))
            ++n;
        return n;
    }
};
} // namespace

TEST_F(FileSystemTest, CreatedFilesAndFoldersAreOwnerOnly)
{
    const std::string file = Folder() + "/f";
    FILE* stream = CFileSystem::OpenFile(file.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    EXPECT_EQ(Mode(file), 0600u);

    const std::string chain = Folder() + "/a/./b/c";
    EXPECT_EQ(CFileSystem::MakeDirectories(chain), 0);
    EXPECT_EQ(CFileSystem::MakeDirectories(chain), 0); // existing folders are fine
    EXPECT_EQ(Mode(Folder() + "/a"), 0700u);
    EXPECT_EQ(Mode(Folder() + "/a/b/c"), 0700u);
    EXPECT_EQ(CFileSystem::MakeDirectory(file), EEXIST); // a file is not a folder

    EXPECT_EQ(CFileSystem::AppendToFile(Folder() + "/g", "one\n"), 0);
    EXPECT_EQ(CFileSystem::AppendToFile(Folder() + "/g", "two\n"), 0);
    EXPECT_EQ(CTestEnvironment::ReadFile(Folder() + "/g"), "one\ntwo\n");
    EXPECT_EQ(Mode(Folder() + "/g"), 0600u);
    EXPECT_EQ(CFileSystem::FileSize(Folder() + "/g"), 8);
    EXPECT_EQ(CFileSystem::FileSize(Folder() + "/none"), -1);
}

TEST_F(FileSystemTest, FaultHookFailsTheOperationWithItsErrno)
{
    const std::string file = Folder() + "/f";
    InjectFault(CFileSystem::Operation::Open, file, EROFS);
    errno = 0;
    EXPECT_EQ(CFileSystem::OpenFile(file.c_str(), "wb"), nullptr);
    EXPECT_EQ(errno, EROFS);
    EXPECT_FALSE(CFileSystem::Exists(file));
    EXPECT_EQ(CFileSystem::AppendToFile(file, "x"), EROFS);

    InjectFault(CFileSystem::Operation::MakeDirectory, "", EACCES);
    EXPECT_EQ(CFileSystem::MakeDirectories(Folder() + "/x/y"), EACCES);
    EXPECT_FALSE(CFileSystem::Exists(Folder() + "/x"));

    CTestEnvironment::WriteFile(file, "keep");
    InjectFault(CFileSystem::Operation::Remove, file, EBUSY);
    EXPECT_EQ(CFileSystem::RemoveFile(file), EBUSY);
    InjectFault(CFileSystem::Operation::Rename, file, EXDEV);
    EXPECT_EQ(CFileSystem::RenameFile(file, file + "2"), EXDEV);
    EXPECT_EQ(CTestEnvironment::ReadFile(file), "keep");
}

TEST_F(FileSystemTest, ReplaceFileContentsSwapsInTheWholeNewFile)
{
    const std::string file = Folder() + "/settings";
    CTestEnvironment::WriteFile(file, "old contents");
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(CFileSystem::ReplaceFileContents(file, "new"), 0);
    EXPECT_EQ(CTestEnvironment::ReadFile(file), "new");
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_EQ(CFileSystem::ReplaceFileContents(file, ""), 0);
    EXPECT_EQ(CTestEnvironment::ReadFile(file), "");
}

TEST_F(FileSystemTest, FailedReplaceLeavesTheOldFileAndNoTemporary)
{
    const std::string file = Folder() + "/settings";
    for (const auto operation : {CFileSystem::Operation::Open, CFileSystem::Operation::Write,
                                 CFileSystem::Operation::Flush, CFileSystem::Operation::Rename})
    {
        CTestEnvironment::WriteFile(file, "old contents");
        InjectFault(operation, "", ENOSPC);
        EXPECT_EQ(CFileSystem::ReplaceFileContents(file, "new contents"), ENOSPC);
        EXPECT_EQ(CTestEnvironment::ReadFile(file), "old contents");
        EXPECT_EQ(EntryCount(), 1u);
    }
    ClearFault();
    EXPECT_EQ(CFileSystem::ReplaceFileContents(Folder() + "/missing/settings", "x"), ENOENT);
}
