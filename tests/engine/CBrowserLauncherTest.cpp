#include "engine/CBrowserLauncher.h"

#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using vesk::common::CBrowserLauncher;
using vesk::test::CTestEnvironment;
namespace fs = std::filesystem;

namespace
{
// An opener that writes how many arguments it got and each one in brackets.
std::string InstallRecordingOpener(const std::string& output)
{
    const std::string script = CTestEnvironment::Root() + "/fake-opener.sh";
    CTestEnvironment::WriteFile(script,
                                "#!/bin/sh\n"
                                "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '" +
                                    output +
                                    ".tmp'\n"
                                    "mv '" +
                                    output + ".tmp' '" + output + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    CBrowserLauncher::SetOpenerForTesting(script);
    return script;
}

std::string WaitForFile(const std::string& path)
{
    for (int i = 0; i < 500 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return CTestEnvironment::ReadFile(path);
}

// The file once it holds the text (what it holds after 5 s otherwise).
std::string WaitForText(const std::string& path, const std::string& text)
{
    const auto read = [&] { return fs::exists(path) ? CTestEnvironment::ReadFile(path) : ""; };
    for (int i = 0; i < 500 && read().find(text) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return read();
}

TEST(BrowserLauncher, OnlyHttpAndHttpsAddressesAreOpenable)
{
    struct SCase
    {
        const char* url;
        bool openable;
    };
    const SCase cases[] = {
        {"http://www.larkmoor.example/?src=sta_home", true},
        {"https://127.0.0.1:8443/welcome?x=1&disc=abc", true},
        {"HTTPS://HOST/PATH", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://host/file", false},
        {"httpx://host", false},
        {" http://host", false},
        {"http:/host", false},
        {"", false},
        {"https://host/a\nb", false},
        {"https://host/a\tb", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(CBrowserLauncher::IsOpenableUrl(c.url), c.openable);
    }
}

TEST(BrowserLauncher, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell)
{
    const std::string output = CTestEnvironment::Root() + "/opener-args.txt";
    const std::string marker = CTestEnvironment::Root() + "/shell-ran";
    InstallRecordingOpener(output);
    const std::string url = "https://host/page?a=1&b=2;touch " + marker + "&c=$(touch " + marker +
                            ")&d='q' e|f`touch " + marker + "`";

    ASSERT_TRUE(CBrowserLauncher::Open(url));
    EXPECT_EQ(WaitForFile(output), "1\n[" + url + "]\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST(BrowserLauncher, AnythingElseIsNotStarted)
{
    // An opener that adds a line per run, so that no run hides another.
    const std::string output = CTestEnvironment::Root() + "/opener-runs.txt";
    const std::string script = CTestEnvironment::Root() + "/appending-opener.sh";
    CTestEnvironment::WriteFile(script, "#!/bin/sh\necho \"[$*]\" >> '" + output + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    CBrowserLauncher::SetOpenerForTesting(script);
    EXPECT_FALSE(CBrowserLauncher::Open("file:///etc/passwd"));
    EXPECT_FALSE(CBrowserLauncher::Open("javascript:alert(1)"));
    // The opener runs for an address opened after them, and for it alone.
    ASSERT_TRUE(CBrowserLauncher::Open("https://host/later"));
    EXPECT_EQ(WaitForText(output, "[https://host/later]\n"), "[https://host/later]\n");

    CBrowserLauncher::SetOpenerForTesting(CTestEnvironment::Root() + "/no-such-opener");
    EXPECT_FALSE(CBrowserLauncher::Open("https://host/"));
}
} // namespace
