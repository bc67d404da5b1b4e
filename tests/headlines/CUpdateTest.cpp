#include "headlines/CUpdate.h"

#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using vesk::common::CUpdate;
using vesk::test::CTestEnvironment;

TEST(Update, FileNameIsWhatFollowsTheLastSlash)
{
    const struct
    {
        const char* url;
        const char* fileName;
    } cases[] = {
        {"http://updates.larkmoor.example/dl/Vesk-1.6.exe", "Vesk-1.6.exe"},
        {"http://updates.larkmoor.example/get?file=a/b.exe&v=2", "b.exe&v=2"},
        {"http://updates.larkmoor.example/get.cgi?v=2", "get.cgi?v=2"},
        {"http://updates.larkmoor.example/dl/", ""},
        {"Vesk.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        CUpdate update;
        update.SetUpdateURL(c.url);
        update.SetFileName();
        EXPECT_EQ(update.GetFileName(), c.fileName) << c.url;
    }
}

TEST(Update, InstallCount)
{
    CUpdate update;
    for (const auto& [text, count] : std::vector<std::pair<const char*, int>>{
             {"2x", 2}, {"abc", 0}, {" -3", -3}, {"", 0}, {"17", 17}})
    {
        update.SetInstallCount(text);
        EXPECT_EQ(update.GetInstallCount(), count) << text;
    }
    update.ResetInstallCount();
    update.DecrementInstallCount();
    EXPECT_EQ(update.GetInstallCount(), -1);
    EXPECT_EQ(update.GetInstallCountAsText(), "-1");
    update.SetInstallCount(41);
    update.IncrementInstallCount();
    EXPECT_EQ(update.GetInstallCountAsText(), "42");
}

TEST(Update, IsDownloadedWhenSomethingIsAtThePath)
{
    CUpdate update;
    EXPECT_FALSE(update.IsDownloaded());
    const std::string path = CTestEnvironment::Root() + "/Vesk-update.exe";
    update.SetFilePath(path);
    EXPECT_FALSE(update.IsDownloaded());
    CTestEnvironment::WriteFile(path, "");
    EXPECT_TRUE(update.IsDownloaded());
    update.SetFilePath(CTestEnvironment::Root());
    EXPECT_TRUE(update.IsDownloaded());
}

TEST(Update, ValueSemantics)
{
    CUpdate a;
    a.SetVersion("1.6.0");
    a.SetUpdateURL("http://u.example/x/Vesk.exe");
    a.SetFileName();
    a.SetFilePath("/tmp/Vesk.exe");
    a.SetInstallCount(3);
    CUpdate b(a);
    EXPECT_EQ(b.GetVersion(), "1.6.0");
    EXPECT_EQ(b.GetFileName(), "Vesk.exe");
    EXPECT_EQ(b.GetFilePath(), "/tmp/Vesk.exe");
    EXPECT_EQ(b.GetInstallCount(), 3);
    CUpdate c;
    c = a;
    EXPECT_EQ(c.GetUpdateURL(), a.GetUpdateURL());
    CUpdate d;
    d.swap(c);
    EXPECT_EQ(d.GetInstallCount(), 3);
    EXPECT_EQ(c.GetVersion(), "");
    EXPECT_EQ(c.GetInstallCount(), 0);
}

} // namespace
