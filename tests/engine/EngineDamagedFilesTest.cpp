// Damaged headline files and crash leftovers in the data folder: the engine
// starts all the same, polls normally and writes sound files again.
#include "CServiceFixture.h"

#include "diagnostics/CTemporaryFile.h"
#include "engine/StaleTemporaryFiles.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <utime.h>

using testing::HasSubstr;
using vesk::common::CConfiguration;
using vesk::common::CHeadlines;
using vesk::common::CTemporaryFile;
using namespace vesk::test;
namespace fs = std::filesystem;

namespace
{
using Mutation = std::function<void(std::string& bytes, std::size_t recordEnd)>;

struct SDamage
{
    const char* name;
    Mutation mutate; // null: a folder takes the file's place
};

void Flip(std::string& bytes, std::size_t at, unsigned char mask)
{
    bytes[at] = static_cast<char>(bytes[at] ^ mask);
}

Mutation CutAt(std::function<std::size_t(std::size_t whole, std::size_t recordEnd)> where)
{
    return [where](std::string& bytes, std::size_t recordEnd)
    { bytes.resize(where(bytes.size(), recordEnd)); };
}

const SDamage kDamages[] = {
    {"LengthNotWholeBlocks", [](std::string& b, std::size_t) { Flip(b, 0, 0x01); }},
    {"LengthPastTheEnd", [](std::string& b, std::size_t) { Flip(b, 3, 0x80); }},
    {"LengthOfTheSecondRecord", [](std::string& b, std::size_t end) { Flip(b, end + 1, 0x04); }},
    {"FieldData", [](std::string& b, std::size_t) { Flip(b, 9, 0x20); }},
    {"Padding", [](std::string& b, std::size_t end) { Flip(b, end - 1, 0x01); }},
    {"ZeroLength", CutAt([](std::size_t, std::size_t) { return std::size_t{0}; })},
    {"CutInsideTheFirstLength", CutAt([](std::size_t, std::size_t) { return std::size_t{2}; })},
    {"CutInsideTheFirstRecord", CutAt([](std::size_t, std::size_t end) { return end - 7; })},
    {"CutAtTheRecordBoundary", CutAt([](std::size_t, std::size_t end) { return end; })},
    {"CutInsideTheSecondLength", CutAt([](std::size_t, std::size_t end) { return end + 3; })},
    {"CutBeforeTheLastByte", CutAt([](std::size_t whole, std::size_t) { return whole - 1; })},
    {"RandomBytes",
     [](std::string& b, std::size_t)
     {
         std::mt19937 random(99);
         for (char& c : b)
             c = static_cast<char>(random());
     }},
    {"FolderInItsPlace", nullptr},
};

struct SCase
{
    bool displayable; // HeadlinesLast.dat, else Headlines.dat
    const SDamage* damage;
};

std::vector<SCase> AllCases()
{
    std::vector<SCase> cases;
    for (const bool displayable : {false, true})
        for (const SDamage& damage : kDamages)
            cases.push_back({displayable, &damage});
    return cases;
}

// A headlines list bound to the displayable-headlines file.
class CDisplayableFile : public CHeadlines
{
protected:
    std::string GetFilename() const override
    {
        return CConfiguration::Instance().Paths().GetDisplayableHeadlinesFilename();
    }
};

class EngineDamagedFileTest : public CServiceFixture, public testing::WithParamInterface<SCase>
{
};

TEST_P(EngineDamagedFileTest, StartsAndPollsNormally)
{
    const SCase& c = GetParam();
    EnrollDirectly();
    CConfiguration& configuration = CConfiguration::Instance();
    const std::string file = c.displayable ? configuration.Paths().GetDisplayableHeadlinesFilename()
                                           : configuration.Paths().GetHeadlinesFilename();
    // Two sound records in both files, then the damage to one of them.
    WriteHeadlines(MakeHeadline("OLD1", "First old text"));
    const std::size_t recordEnd = fs::file_size(configuration.Paths().GetHeadlinesFilename());
    WriteHeadlines(MakeHeadline("OLD1", "First old text"), MakeHeadline("OLD2", "Second old"));
    fs::copy_file(configuration.Paths().GetHeadlinesFilename(),
                  configuration.Paths().GetDisplayableHeadlinesFilename(),
                  fs::copy_options::overwrite_existing);
    if (c.damage->mutate)
    {
        std::string bytes = CTestEnvironment::ReadFile(file);
        c.damage->mutate(bytes, recordEnd);
        CTestEnvironment::WriteFile(file, bytes);
    }
    else
    {
        fs::remove(file);
        fs::create_directories(file + "/inside");
    }

    Push("NEW1", "Fresh after the damage");
    ASSERT_NO_THROW(Engine().StartEngine(&m_client));
    ASSERT_TRUE(Eventually([&] { return Requests("getMessages") == 1; }));
    ASSERT_TRUE(Eventually(
        [&] { return Engine().GetHTML().find("Fresh after the damage") != std::string::npos; }));
    Engine().StopEngine();

    // Both files are sound again and hold what the service sent.
    for (const bool displayable : {false, true})
    {
        SCOPED_TRACE(displayable ? "HeadlinesLast.dat" : "Headlines.dat");
        std::unique_ptr<CHeadlines> loaded =
            displayable ? std::make_unique<CDisplayableFile>() : std::make_unique<CHeadlines>();
        const std::size_t logBefore = ReadLog().size();
        loaded->Load();
        EXPECT_TRUE(loaded->Contains("NEW1"));
        EXPECT_EQ(ReadLog().size(), logBefore) << ReadLog().substr(logBefore);
    }
    EXPECT_THAT(ReadLog(), testing::Not(HasSubstr("failed: Success")));
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, EngineDamagedFileTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<SCase>& info)
                         {
                             return std::string(info.param.displayable ? "Displayable"
                                                                       : "Headlines") +
                                    info.param.damage->name;
                         });

using EngineSalvageTest = CServiceFixture;

// What was kept of a damaged headlines file is that file from then on: a
// second start without the service shows it again.
TEST_F(EngineSalvageTest, HeadlinesKeptFromADamagedFileShowAgainAtTheNextStart)
{
    EnrollDirectly();
    const std::string file = CConfiguration::Instance().Paths().GetHeadlinesFilename();
    WriteHeadlines(MakeHeadline("OLD1", "Kept from the damage"));
    const std::size_t recordEnd = fs::file_size(file);
    WriteHeadlines(MakeHeadline("OLD1", "Kept from the damage"),
                   MakeHeadline("OLD2", "Lost in the damage"));
    fs::resize_file(file, recordEnd + 10);
    Fault("mode=http-status&code=503&action=getMessages");

    for (std::size_t start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE(start);
        Engine().StartEngine(&m_client);
        EXPECT_THAT(Engine().GetHTML(), HasSubstr("Kept from the damage"));
        EXPECT_TRUE(Eventually([&] { return Requests("getMessages") == start; }));
        Engine().StopEngine();
    }
    const std::string log = ReadLog();
    EXPECT_EQ(log.find("is damaged at"), log.rfind("is damaged at")) << log;
}

using EngineDamagedIdentityTest = CServiceFixture;

// An installation ID whose stored form lost one digit deciphers to garbage:
// it is never sent; the installation asks for the sign-up form instead and
// the user is told.
TEST_F(EngineDamagedIdentityTest, IsNeverSentAndTheInstallationEnrollsAgain)
{
    const auto registration = m_service->Registrations().Enroll(Customer(), std::time(nullptr));
    CConfiguration::CreateDetached()->Registration().SetNewInstallationIDChecksum(
        registration.installId, registration.checksum);
    const std::string data = CTestEnvironment::DataPath() + "/Vesk.dat";
    std::string text = CTestEnvironment::ReadFile(data);
    text.erase(text.find("Installation ID=") + 20, 1);
    CTestEnvironment::WriteFile(data, text);

    Engine().StartEngine(&m_client);
    EXPECT_TRUE(Eventually([&] { return Requests("installForm") == 1; }));
    EXPECT_EQ(Requests("getMessages"), 0u);
    EXPECT_EQ(CConfiguration::Instance().Registration().GetInstallationID(), "");
    EXPECT_FALSE(CConfiguration::Instance().TakeSettingsNotice().empty());
}

// Sets a file's times back, as if it had been left there a while ago.
void Age(const std::string& path, long seconds)
{
    const utimbuf times{std::time(nullptr) - seconds, std::time(nullptr) - seconds};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

using EngineCrashLeftoversTest = CServiceFixture;

TEST_F(EngineCrashLeftoversTest, StartRemovesStaleTemporaryFilesAndNoLiveOnes)
{
    CConfiguration& configuration = CConfiguration::Instance();
    const std::string data = CTestEnvironment::DataPath();
    const std::vector<std::string> stale = {
        "Vesk.dat.tmpA1b2C3",    "systray-Zz09aB.xml",          "Headlines.dat.tmpQwErTy",
        "HeadlinesLast.dat.tmp", "HeadlinesLast.dat.tmp0a1B2c", "Headlines.dat.tmp",
    };
    const std::vector<std::string> kept = {
        "Vesk.dat",       "systray.xml",     "systray-toolong1.xml",
        "Vesk.dat.tmpAB", "notes.tmpA1b2C3", "Headlines.dat.damaged-20260101T000000.000000000Z",
    };
    for (const auto* names : {&stale, &kept})
        for (const std::string& name : *names)
        {
            if (!fs::exists(data + "/" + name))
                CTestEnvironment::WriteFile(data + "/" + name, "x");
            Age(data + "/" + name, 3600);
        }
    // Live files: one held by a writer (even though old), one just made.
    CTemporaryFile held;
    ASSERT_EQ(held.Create(configuration.Paths().GetConfiguration2Filename() + ".tmpXXXXXX"), 0);
    Age(held.GetName(), 3600);
    CTestEnvironment::WriteFile(data + "/systray-Young1.xml", "young");

    EnrollDirectly();
    Engine().StartEngine(&m_client);
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(data + "/" + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(data + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(held.GetName()));
    EXPECT_TRUE(fs::exists(data + "/systray-Young1.xml"));
    EXPECT_THAT(ReadLog(), HasSubstr("Removed 6 temporary files that an earlier run left in \"" +
                                     data + "\""));
}
} // namespace
