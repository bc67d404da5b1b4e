// Settings files that bad luck or a hostile hand left: values that decipher
// to garbage, files no settings file is, and "Vesk.ini" values out of range.
#include "config/CConfiguration.h"

#include "config/CIniFile.h"
#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>

using vesk::common::CConfiguration;
using vesk::common::CIniFile;
using vesk::test::CTestEnvironment;
namespace fs = std::filesystem;

namespace
{
constexpr const char* kID = "KQ7D2M9XWB4TZR1P";
constexpr const char* kChecksum = "3f9a0c77e1b2";

std::string DataFile()
{
    return CTestEnvironment::DataPath() + "/Vesk.dat";
}

std::string LogText()
{
    return CTestEnvironment::ReadFile(CTestEnvironment::DataPath() + "/Vesk.log");
}

std::vector<std::string> DamagedCopies()
{
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(CTestEnvironment::DataPath()))
        if (entry.path().filename().string().rfind("Vesk.dat.damaged-", 0) == 0)
            copies.push_back(entry.path().string());
    return copies;
}

// A registered installation with a proxy, stored as a run of the program
// stores it; the data folder starts empty.
void StoreSoundSettings()
{
    fs::remove_all(CTestEnvironment::DataPath());
    const auto c = CConfiguration::CreateDetached();
    ASSERT_TRUE(c->Registration().SetNewInstallationIDChecksum(kID, kChecksum));
    ASSERT_TRUE(c->UserSettings().SetProxySettings(true, "proxy.example", "3128", "ada", "s3cret"));
}

void ReplaceStored(const char* section, const char* key,
                   const std::function<void(std::string&)>& change)
{
    std::string text = CIniFile(DataFile()).GetValue(section, key);
    ASSERT_FALSE(text.empty());
    const std::string before = text;
    change(text);
    std::string file = CTestEnvironment::ReadFile(DataFile());
    file.replace(file.find(before), before.size(), text);
    CTestEnvironment::WriteFile(DataFile(), file);
}

void SwapDigit(std::string& hex, std::size_t at)
{
    hex[at] = hex[at] == '0' ? '1' : '0';
}

// A stored registration value that no longer deciphers to what the service
// issued, changed the way damage changes it: the identity is never taken,
// both halves of it go (the installation enrolls again), the password
// enciphered under it goes with it, a copy of the damaged file is kept and
// the user is told once.
TEST(SettingsDamage, AnIdentityThatDeciphersToGarbageIsResetNeverUsed)
{
    struct SCase
    {
        const char* name;
        const char* key;
        std::function<void(std::string&)> change;
        bool identityKept;
        bool passwordKept;
    };
    const SCase cases[] = {
        {"not a hex digit", "Installation ID", [](std::string& t) { t[5] = 'G'; }, false, false},
        {"lower-case digits", "Installation ID", [](std::string& t) { t = "abcdef" + t.substr(6); },
         false, false},
        {"a dropped digit", "Installation ID", [](std::string& t) { t.erase(7, 1); }, false, false},
        {"a changed digit", "Installation ID", [](std::string& t) { SwapDigit(t, 3); }, false,
         false},
        {"a block too many", "Installation ID", [](std::string& t) { t += t; }, false, false},
        {"NULs inserted", "Installation ID",
         [](std::string& t) { t.insert(9, std::string(3, '\0')); }, false, false},
        {"a changed checksum digit", "Checksum", [](std::string& t) { SwapDigit(t, 30); }, false,
         false},
        {"a changed password digit", "Proxy Password", [](std::string& t) { SwapDigit(t, 0); },
         true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreSoundSettings();
        const char* section = std::string(c.key) == "Proxy Password" ? "Settings" : "Registration";
        ReplaceStored(section, c.key, c.change);
        const std::string damaged = CTestEnvironment::ReadFile(DataFile());
        {
            const auto c2 = CConfiguration::CreateDetached();
            EXPECT_EQ(c2->Registration().GetInstallationID(), c.identityKept ? kID : "");
            EXPECT_EQ(c2->Registration().GetChecksum(), c.identityKept ? kChecksum : "");
            EXPECT_EQ(c2->UserSettings().GetProxyPassword(), c.passwordKept ? "s3cret" : "");
            EXPECT_EQ(c2->UserSettings().GetProxyAddress(), "proxy.example");
            EXPECT_FALSE(c2->TakeSettingsNotice().empty());
        }
        const std::vector<std::string> copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(CTestEnvironment::ReadFile(copies[0]), damaged);
        EXPECT_EQ(fs::status(copies[0]).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_NE(LogText().find("could not be deciphered and were reset"), std::string::npos);
        // The next start finds a sound file.
        const auto again = CConfiguration::CreateDetached();
        EXPECT_EQ(again->TakeSettingsNotice(), "");
        EXPECT_EQ(again->Registration().GetInstallationID(), c.identityKept ? kID : "");
    }
}

// What no settings file is: one far too large, random bytes, a FIFO. Each
// is moved aside at once (never waited on, never read whole), every setting
// starts from its default, the user is told, and saving works again.
TEST(SettingsDamage, AFileNoSettingsFileIsIsSetAsideAndTheDefaultsApply)
{
    struct SCase
    {
        const char* name;
        std::function<void()> make;
        const char* logged;
    };
    const SCase cases[] = {
        {"oversized",
         []
         {
             std::string text = "[Settings]\nProxy Address=big.example\n";
             while (text.size() <= CIniFile::MaxFileBytes)
                 text += "; padding padding padding padding padding padding padding padding\n";
             CTestEnvironment::WriteFile(DataFile(), text);
         },
         "is larger than 1048576 bytes"},
        {"random bytes",
         []
         {
             std::mt19937 random(2027);
             std::string bytes(4096, '\0');
             for (char& b : bytes)
                 b = static_cast<char>(random());
             CTestEnvironment::WriteFile(DataFile(), bytes);
         },
         "holds bytes that no settings text holds"},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(DataFile().c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreSoundSettings();
        fs::remove(DataFile());
        c.make();
        const auto started = std::chrono::steady_clock::now();
        {
            const auto c2 = CConfiguration::CreateDetached();
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
            EXPECT_EQ(c2->Registration().GetInstallationID(), "");
            EXPECT_EQ(c2->UserSettings().GetProxyAddress(), "");
            EXPECT_FALSE(c2->TakeSettingsNotice().empty());
            EXPECT_TRUE(c2->UserSettings().SetProxySettings(true, "new.example", "8080", "", ""));
        }
        EXPECT_EQ(DamagedCopies().size(), 1u);
        EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
        const auto again = CConfiguration::CreateDetached();
        EXPECT_EQ(again->TakeSettingsNotice(), "");
        EXPECT_EQ(again->UserSettings().GetProxyAddress(), "new.example");
    }
}

// "Vesk.ini" is the installation's and only read: of one far too large only
// its first lines count, and a FIFO in its place is not waited on.
TEST(SettingsDamage, TheProgramIniIsReadOnlyAsFarAsASettingsFileGoes)
{
    std::string text = CTestEnvironment::DefaultProgramIni() + "CA Bundle=first.pem\n";
    while (text.size() <= 2 * CIniFile::MaxFileBytes)
        text += "; padding padding padding padding padding padding padding padding\n";
    text += "[Configuration]\nMax Response Size=70000\n";
    CTestEnvironment::WriteProgramIni(text);
    {
        const auto c = CConfiguration::CreateDetached();
        EXPECT_EQ(c->GetCABundle(), "first.pem");
        EXPECT_EQ(c->GetMaxResponseSize(), 0u);
        EXPECT_NE(LogText().find("is larger than 1048576 bytes: only its lines before that are "
                                 "read"),
                  std::string::npos);
    }
    const std::string ini = CTestEnvironment::ProgramDir() + "/Vesk.ini";
    fs::remove(ini);
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    EXPECT_THROW(CConfiguration::CreateDetached(), std::exception);
    EXPECT_NE(LogText().find("cannot be read: it is not a regular file"), std::string::npos);
    fs::remove(ini);
    CTestEnvironment::WriteProgramIni(CTestEnvironment::DefaultProgramIni());
}
} // namespace
