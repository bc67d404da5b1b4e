#include "diagnostics/DeleteDirectoryTree.h"

#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

using vesk::common::DeleteDirectoryTree;
using vesk::common::GetMakerFolderForCleanUp;
using vesk::common::SetDeleteFaultHookForTesting;
using vesk::test::CTestEnvironment;
namespace fs = std::filesystem;

namespace
{
class DeleteDirectoryTreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = CTestEnvironment::Root() + "/tree-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_root);
    }
    void TearDown() override
    {
        SetDeleteFaultHookForTesting(nullptr);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }
    void File(const std::string& relative, const std::string& text = "x")
    {
        fs::create_directories(fs::path(Path(relative)).parent_path());
        CTestEnvironment::WriteFile(Path(relative), text);
    }

    std::string m_root;
};

TEST_F(DeleteDirectoryTreeTest, RemovesNestedFoldersAndReadOnlyFiles)
{
    File("maker/Vesk/Vesk.dat");
    File("maker/Vesk/Updates/Install.dat");
    File("maker/Vesk/.hidden");
    File("maker/read-only.txt");
    fs::permissions(Path("maker/read-only.txt"), fs::perms::owner_read, fs::perm_options::replace);
    fs::create_directories(Path("maker/Vesk/empty"));
    fs::permissions(Path("maker/Vesk/Updates"), fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);

    EXPECT_NE(DeleteDirectoryTree(Path("maker").c_str()), 0);
    EXPECT_FALSE(fs::exists(Path("maker")));
}

TEST_F(DeleteDirectoryTreeTest, LinksAreRemovedAndTheirTargetsKept)
{
    File("outside/precious.txt", "keep");
    File("maker/Vesk/Vesk.dat");
    fs::create_directory_symlink(Path("outside"), Path("maker/Vesk/folder-link"));
    fs::create_symlink(Path("outside/precious.txt"), Path("maker/file-link"));
    fs::create_symlink(Path("nowhere"), Path("maker/dangling-link"));

    EXPECT_NE(DeleteDirectoryTree(Path("maker").c_str()), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("maker"))));
    EXPECT_EQ(CTestEnvironment::ReadFile(Path("outside/precious.txt")), "keep");

    // A link given as the folder itself is removed as a link.
    fs::create_directory_symlink(Path("outside"), Path("link-as-root"));
    EXPECT_NE(DeleteDirectoryTree(Path("link-as-root").c_str()), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("link-as-root"))));
    EXPECT_TRUE(fs::exists(Path("outside/precious.txt")));
}

std::vector<std::string> g_attempts;

// Records every removal asked for and fails the one of a "busy" file.
int FailOnBusy(const char* path)
{
    g_attempts.push_back(path);
    return std::string(path).find("busy") != std::string::npos ? EBUSY : 0;
}

TEST_F(DeleteDirectoryTreeTest, TheFirstFailureStopsTheRemovalAndKeepsWhatWasDone)
{
    const std::vector<std::string> files = {"maker/a/one.txt", "maker/a/busy.txt",
                                            "maker/a/two.txt", "maker/b/three.txt",
                                            "maker/four.txt"};
    for (const std::string& file : files)
        File(file);
    g_attempts.clear();
    SetDeleteFaultHookForTesting(&FailOnBusy);

    EXPECT_EQ(DeleteDirectoryTree(Path("maker").c_str()), 0);

    // Nothing is tried after the failure; what was removed before it stays
    // removed, and everything not reached is still there.
    ASSERT_FALSE(g_attempts.empty());
    EXPECT_EQ(g_attempts.back(), Path("maker/a/busy.txt"));
    for (const std::string& file : files)
    {
        const bool tried =
            std::find(g_attempts.begin(), g_attempts.end(), Path(file)) != g_attempts.end();
        const bool removed = tried && file != "maker/a/busy.txt";
        EXPECT_EQ(fs::exists(Path(file)), !removed) << file;
    }
    EXPECT_TRUE(fs::exists(Path("maker/a")));
}

TEST_F(DeleteDirectoryTreeTest, RefusesPathsThatCannotBeTheMakerFolder)
{
    File("maker/keep.txt");
    for (const char* path : {"", "/", "//", "/.", "/./", "relative/maker", "."})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(DeleteDirectoryTree(path), 0);
    }
    EXPECT_EQ(DeleteDirectoryTree(nullptr), 0);
    EXPECT_EQ(DeleteDirectoryTree(Path("missing").c_str()), 0);
    EXPECT_EQ(DeleteDirectoryTree(Path("maker/keep.txt").c_str()), 0);
    EXPECT_TRUE(fs::exists(Path("maker/keep.txt")));
    // Trailing separators name the same folder.
    EXPECT_NE(DeleteDirectoryTree((Path("maker") + "/./").c_str()), 0);
    EXPECT_FALSE(fs::exists(Path("maker")));
}

TEST(MakerFolderForCleanUp, OnlyTheMakerFolderDirectlyUnderTheUserDataFolder)
{
    const std::string base = "/home/u/.local/share";
    const std::string maker = base + "/Larkmoor Zerazori";
    struct SCase
    {
        std::string dataPath;
        std::string userData;
        std::string expected;
    };
    const SCase cases[] = {
        {maker + "/Vesk", base, maker},
        {maker + "/Vesk", base + "/", maker},
        {maker + "\\Vesk", base, maker},
        {maker + "/./Vesk", base, maker}, // trailing "/." of the cut is trimmed
        {maker + "/Vesk/", base, ""},     // cut before the trailing "/" leaves the data folder
        {"", base, ""},
        {"/Vesk", base, ""},
        {"Vesk", base, ""},
        {base + "/Other Maker/Vesk", base, ""},
        {maker + "/Vesk", "", ""},
        {maker + "/Vesk", "/", ""},
        {"/Larkmoor Zerazori/Vesk", "/", ""},
        {maker + "/Vesk", "relative", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.dataPath + " | " + c.userData);
        EXPECT_EQ(GetMakerFolderForCleanUp(c.dataPath, c.userData), c.expected);
    }
}
} // namespace
