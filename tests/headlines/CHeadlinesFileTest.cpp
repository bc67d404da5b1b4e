#include "HeadlineTestSupport.h"

#include "config/CAesCipher.h"
#include "config/CConfiguration.h"
#include "config/KeyText.h"
#include "diagnostics/CFileSystem.h"
#include "headlines/CEncryptedStringFile.h"
#include "headlines/CHeadlines.h"
#include "headlines/CHeadlinesDataMapper.h"
#include "support/CTestEnvironment.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
using vesk::common::CAesCipher;
using vesk::common::CConfiguration;
using vesk::common::CEncryptedStringFile;
using vesk::common::CFileSystem;
using vesk::common::CHeadline;
using vesk::common::CHeadlines;
using vesk::common::CHeadlinesDataMapper;
using vesk::common::CVeskTime;
using vesk::test::BaseTime;
using vesk::test::CTestClock;
using vesk::test::CTestEnvironment;
using vesk::test::LogText;
using vesk::test::MakeHeadline;
using vesk::test::SHeadlineFields;
using vesk::test::StoredAttributes;

using Record = std::vector<std::string>;

std::string HeadlinesFile()
{
    return CConfiguration::Instance().Paths().GetHeadlinesFilename();
}

// The thirteen texts of a record that is displayable at BaseTime().
Record ValidRecord(const std::string& id)
{
    const CVeskTime now = BaseTime();
    return {id,
            "offer",
            "3",
            "Text of " + id,
            "http://www.larkmoor.example/" + id,
            "FALSE",
            now.AddSeconds(-3600).AsText(),
            now.AddSeconds(3600).AsText(),
            "",
            "",
            "FALSE",
            now.AddSeconds(7200).AsText(),
            now.AddSeconds(10800).AsText()};
}

void WriteRecords(const std::vector<Record>& records)
{
    CEncryptedStringFile file(HeadlinesFile(), true);
    for (const Record& record : records)
        for (const std::string& text : record)
            file.WriteString(text);
}

std::vector<std::string> IDs(const CHeadlines& headlines)
{
    std::vector<std::string> ids;
    for (const auto& h : headlines)
        ids.push_back(h->GetID());
    return ids;
}

std::string Bytes(const std::string& path)
{
    return CTestEnvironment::ReadFile(path);
}

class HeadlinesFileTest : public testing::Test
{
protected:
    void SetUp() override { CTestClock::Set(BaseTime()); }
    void TearDown() override
    {
        CTestClock::Reset();
        CFileSystem::SetFaultHook(nullptr);
    }
};

TEST_F(HeadlinesFileTest, SaveAndLoadKeepEveryStoredAttribute)
{
    const std::string high("\x80\xA9\xFF text", 8);
    const std::vector<std::string> texts = {
        "",
        std::string(15, 'a'),
        std::string(16, 'b'),
        std::string(17, 'c'),
        std::string(32, 'd'),
        std::string(33, 'e'),
        "<b>markup</b> & \"quotes\"\tand\nlines",
        high,
    };
    CHeadlines saved;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        SHeadlineFields spec;
        spec.id = "ID-" + std::to_string(i) + texts[i];
        spec.type = i % 2 ? "Reminder" : "prompt";
        spec.priority = std::to_string(1 + i % 5);
        spec.activationText = texts[i];
        spec.activationUrl = texts[texts.size() - 1 - i];
        spec.expirationText = texts[i] + "!";
        spec.expirationUrl = texts[i];
        spec.featureWhenActive = i % 3 == 0;
        spec.featureWhenExpired = i % 2 == 0;
        spec.activationNew = BaseTime().AddSeconds(-static_cast<std::int64_t>(i) * 3600 - 1);
        saved.Append(MakeHeadline(spec));
    }
    saved.Save();

    CHeadlines loaded;
    loaded.Load();
    ASSERT_EQ(loaded.size(), saved.size());
    auto s = saved.begin();
    for (const auto& l : loaded)
    {
        EXPECT_EQ(StoredAttributes(*l), StoredAttributes(**s));
        EXPECT_TRUE(l->DisplaysAs(s->get()));
        EXPECT_TRUE(l->IsDisplayable());
        ++s;
    }
}

TEST_F(HeadlinesFileTest, ReadsAndWritesAFileMadeWithoutTheLibrary)
{
    // Made by data/make_headlines_golden.py with openssl under this key.
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum("A1B2C3D4E5F6G7H8",
                                                                           "9f8e7d6c5b4a");
    const std::string golden = Bytes(VESK_TEST_DATA_DIR "/headlines_golden.dat");
    CTestEnvironment::WriteFile(HeadlinesFile(), golden);

    CHeadlines headlines;
    headlines.Load();
    ASSERT_EQ(headlines.size(), 2u);
    const CHeadline& first = **headlines.begin();
    const CHeadline& second = **std::next(headlines.begin());
    EXPECT_EQ(first.GetID(), "0123456789ABCDEF");
    EXPECT_EQ(first.GetType(), "offer");
    EXPECT_EQ(first.GetPriority(), 2);
    EXPECT_EQ(first.GetActivationText(), "");
    EXPECT_EQ(first.GetActivationUrl(), "http://www.larkmoor.example/deal");
    EXPECT_TRUE(first.IsFeatureWhenActive());
    EXPECT_EQ(first.GetExpirationText(), "Seventeen chars!!");
    EXPECT_EQ(first.GetDeactivationDateTimeAsText(), std::string("6/30/2026 11:59:59 PM", 22));
    EXPECT_TRUE(first.IsNew());
    EXPECT_TRUE(first.IsFeatured());
    EXPECT_EQ(second.GetID(), "R2");
    EXPECT_EQ(second.GetType(), "Info");
    EXPECT_EQ(second.GetActivationText(), "Second <i>headline</i>");
    EXPECT_TRUE(second.IsFeatureWhenExpired());
    EXPECT_EQ(second.GetExpirationDateTimeAsText(), std::string("7/1/2026 1:05:09 PM", 20));
    EXPECT_FALSE(second.IsNew());

    headlines.Save();
    EXPECT_TRUE(Bytes(HeadlinesFile()) == golden) << "saved file differs from the golden file";
}

// The fields of a file as (length, enciphered bytes).
std::vector<std::pair<std::uint32_t, std::string>> Fields(const std::string& bytes)
{
    std::vector<std::pair<std::uint32_t, std::string>> fields;
    std::size_t at = 0;
    while (at + 4 <= bytes.size())
    {
        std::uint32_t length = 0;
        std::memcpy(&length, bytes.data() + at, 4); // little-endian host
        fields.emplace_back(length, bytes.substr(at + 4, length));
        at += 4 + length;
    }
    EXPECT_EQ(at, bytes.size());
    return fields;
}

TEST_F(HeadlinesFileTest, FieldsArePrefixedPaddedAndEncipheredBlockByBlock)
{
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum("QWERTYUIOPASDFGH",
                                                                           "zxcvbnm123");
    SHeadlineFields spec;
    spec.id = std::string(16, 'I');
    spec.activationText = "";
    spec.activationUrl = std::string(17, 'u');
    spec.expirationText = std::string(32, 'x');
    spec.expirationUrl = "";
    CHeadlines headlines;
    headlines.Append(MakeHeadline(spec));
    headlines.Save();

    const auto fields = Fields(Bytes(HeadlinesFile()));
    const std::vector<std::uint32_t> lengths = {16, 16, 16, 0, 32, 16, 32, 32, 32, 0, 16, 32, 32};
    ASSERT_EQ(fields.size(), lengths.size());

    char key[16] = {};
    const std::string keyText = vesk::common::MixKeyStrings("QWERTYUIOPASDFGH", "zxcvbnm123");
    std::memcpy(key, keyText.data(), std::min<std::size_t>(keyText.size(), 16));
    const char chain[32] = {};
    CAesCipher cipher;
    cipher.MakeKey(key, chain, 16, 16);
    const auto plain = [&](const std::string& enciphered)
    {
        std::string out(enciphered.size(), '\0');
        cipher.Decrypt(enciphered.data(), out.data(), out.size(), CAesCipher::ECB);
        return out;
    };
    const auto padded = [](std::string text, std::size_t length)
    {
        text.resize(length, '\0');
        return text;
    };
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i].first, lengths[i]) << "field " << i + 1;

    EXPECT_EQ(plain(fields[0].second), spec.id); // 16 characters: no zero byte
    EXPECT_EQ(plain(fields[1].second), padded("offer", 16));
    EXPECT_EQ(plain(fields[4].second), padded(spec.activationUrl, 32));
    EXPECT_EQ(plain(fields[8].second), spec.expirationText);
    const std::string date = MakeHeadline(spec)->GetExpirationDateTimeAsText();
    EXPECT_EQ(plain(fields[11].second), padded(date, 32));
    // ECB: equal blocks encipher equally.
    EXPECT_EQ(fields[8].second.substr(0, 16), fields[8].second.substr(16, 16));
}

TEST_F(HeadlinesFileTest, FileOfAnotherKeyLoadsNothing)
{
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum("FIRSTINSTALLATIO",
                                                                           "firstsum99");
    CHeadlines saved;
    for (const char* id : {"A", "B", "C"})
    {
        SHeadlineFields spec;
        spec.id = id;
        saved.Append(MakeHeadline(spec));
    }
    saved.Save();
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum("OTHERINSTALLATIO",
                                                                           "othersum77");

    CHeadlines loaded;
    EXPECT_NO_THROW(loaded.Load());
    EXPECT_TRUE(loaded.empty());

    // Back under the first key everything reads again.
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum("FIRSTINSTALLATIO",
                                                                           "firstsum99");
    loaded.Load();
    EXPECT_EQ(IDs(loaded), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(HeadlinesFileTest, RejectedRecordIsLoggedAndSkipped)
{
    Record priorityZero = ValidRecord("P0");
    priorityZero[2] = "0";
    Record emptyType = ValidRecord("T0");
    emptyType[1] = "";
    Record before1970 = ValidRecord("Y69");
    before1970[6] = "12/31/1969 7:00:00 PM";
    Record badFlag = ValidRecord("FY");
    badFlag[10] = "yes";
    WriteRecords({ValidRecord("A"), priorityZero, emptyType, ValidRecord("B"), before1970, badFlag,
                  ValidRecord("C")});

    const std::size_t logBefore = LogText().size();
    CHeadlines headlines;
    headlines.Load();
    EXPECT_EQ(IDs(headlines), (std::vector<std::string>{"A", "B", "C"}));
    const std::string log = LogText().substr(logBefore);
    for (const char* id : {"P0", "T0", "Y69", "FY"})
    {
        const std::string line = std::string("Unable to read headline ") + id + "\n";
        EXPECT_NE(log.find("CHeadlinesDataMapper::Read()>: " + line), std::string::npos) << id;
    }
    for (const char* id : {"A", "B", "C"})
        EXPECT_EQ(log.find(std::string("Unable to read headline ") + id + "\n"), std::string::npos)
            << log;
}

TEST_F(HeadlinesFileTest, LoadKeepsOnlyTheHeadlinesDisplayableNow)
{
    const CVeskTime now = BaseTime();
    Record waiting = ValidRecord("waiting");
    waiting[6] = now.AddSeconds(60).AsText();
    Record gone = ValidRecord("gone");
    gone[12] = now.AddSeconds(-1).AsText();
    Record expiredWithoutText = ValidRecord("expired");
    expiredWithoutText[7] = now.AddSeconds(-10).AsText();
    expiredWithoutText[11] = now.AddSeconds(-1).AsText();
    Record expiredWithText = expiredWithoutText;
    expiredWithText[0] = "follow-up";
    expiredWithText[8] = "Follow-up text";
    WriteRecords({waiting, gone, ValidRecord("shown"), expiredWithoutText, expiredWithText});

    CHeadlines headlines;
    headlines.Load();
    EXPECT_EQ(IDs(headlines), (std::vector<std::string>{"shown", "follow-up"}));

    CTestClock::Set(now.AddSeconds(86400));
    headlines.Load();
    EXPECT_TRUE(headlines.empty());
}

TEST_F(HeadlinesFileTest, EmptyAndMissingFilesLoadAsEmptyLists)
{
    CHeadlines headlines;
    WriteRecords({ValidRecord("old")});
    headlines.Load();
    ASSERT_EQ(headlines.size(), 1u);

    CTestEnvironment::WriteFile(HeadlinesFile(), "");
    const std::string logBefore = LogText();
    headlines.Load();
    EXPECT_TRUE(headlines.empty());
    EXPECT_EQ(LogText(), logBefore);

    std::filesystem::remove(HeadlinesFile());
    headlines.Load();
    EXPECT_TRUE(headlines.empty());
    EXPECT_TRUE(std::filesystem::exists(HeadlinesFile()));
    EXPECT_EQ(std::filesystem::file_size(HeadlinesFile()), 0u);
}

TEST_F(HeadlinesFileTest, SavingAnEmptyListLeavesAnEmptyFile)
{
    WriteRecords({ValidRecord("old")});
    CHeadlines().Save();
    EXPECT_EQ(std::filesystem::file_size(HeadlinesFile()), 0u);
}

// The copies of a damaged headlines file set aside beside it.
std::vector<std::string> DamagedCopies()
{
    std::vector<std::string> names;
    const std::filesystem::path file(HeadlinesFile());
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind("Headlines.dat.damaged-", 0) == 0)
            names.push_back(entry.path().string());
    return names;
}

TEST_F(HeadlinesFileTest, FileCutAnywhereKeepsTheRecordsBeforeAndIsSetAside)
{
    WriteRecords({ValidRecord("one"), ValidRecord("two")});
    const std::string whole = Bytes(HeadlinesFile());
    WriteRecords({ValidRecord("one")});
    const std::size_t recordEnd = Bytes(HeadlinesFile()).size();

    for (std::size_t cut = 1; cut < whole.size(); ++cut)
    {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        CTestEnvironment::WriteFile(HeadlinesFile(), whole.substr(0, cut));
        CHeadlines headlines;
        ASSERT_NO_THROW(headlines.Load());
        const std::vector<std::string> kept =
            cut >= recordEnd ? std::vector<std::string>{"one"} : std::vector<std::string>{};
        ASSERT_EQ(IDs(headlines), kept);
        // What was kept is the file now: a second load reads it, soundly.
        const std::size_t logBefore = LogText().size();
        CHeadlines again;
        again.Load();
        ASSERT_EQ(IDs(again), kept);
        ASSERT_EQ(LogText().size(), logBefore) << LogText().substr(logBefore);
    }
    // A few copies are kept, owner-only, the newest holding the last cut.
    const std::vector<std::string> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 3u);
    for (const std::string& copy : copies)
        EXPECT_EQ(std::filesystem::status(copy).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Bytes(*std::max_element(copies.begin(), copies.end())),
              whole.substr(0, whole.size() - 1));

    // The next save writes a sound file again.
    CHeadlines headlines;
    headlines.Append(MakeHeadline(SHeadlineFields{}));
    headlines.Save();
    CHeadlines loaded;
    loaded.Load();
    EXPECT_EQ(loaded.size(), 1u);
}

// A FIFO in the file's place is never waited on: it is set aside like any
// other thing that is no file, and a sound file takes its place.
TEST_F(HeadlinesFileTest, AFifoInTheFilesPlaceIsSetAsideWithoutWaiting)
{
    std::filesystem::remove(HeadlinesFile());
    ASSERT_EQ(::mkfifo(HeadlinesFile().c_str(), 0600), 0);
    CHeadlines headlines;
    EXPECT_NO_THROW(headlines.Load());
    EXPECT_TRUE(headlines.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(HeadlinesFile()));
    EXPECT_EQ(DamagedCopies().size(), 1u);
    EXPECT_NE(LogText().find("cannot be read"), std::string::npos) << LogText();
}

TEST_F(HeadlinesFileTest, DamageIsLoggedInOneLineWithRecordOffsetAndCause)
{
    const auto le32 = [](std::uint32_t v)
    {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    WriteRecords({ValidRecord("one")});
    const std::string one = Bytes(HeadlinesFile());
    const std::string at =
        " is damaged at record 2, byte offset " + std::to_string(one.size()) + ": ";
    const struct
    {
        std::string bytes;
        std::string what;
    } cases[] = {
        {one + le32(17) + std::string(17, 'x'), "field length 17 is not a multiple of 16"},
        {one + le32(1), "field length 1 is not a multiple of 16"},
        {one + le32(0xFFFFFFF0u) + std::string(64, 'x'),
         "field length 4294967280 runs past the end of the file (64 bytes left)"},
        {one + le32(0x7FFFFFF0u), "field length 2147483632 runs past the end of the file"},
        {one + std::string("\x10\x00", 2), "the file ends inside the length of a field (2 of 4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestEnvironment::WriteFile(HeadlinesFile(), c.bytes);
        const std::size_t logBefore = LogText().size();
        CHeadlines headlines;
        headlines.Load();
        EXPECT_EQ(IDs(headlines), std::vector<std::string>{"one"});
        const std::string log = LogText().substr(logBefore);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("Error <vesk::common::CHeadlines::Load()>: Headlines file \"" +
                           HeadlinesFile() + "\"" + at + c.what),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("1 headlines read before it are kept and the file was moved to \"" +
                           HeadlinesFile() + ".damaged-"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("Success"), std::string::npos);
    }
}

// A file an older build could leave, far beyond what one answer brings: only
// the records within one answer's limits are read, one Warning says so, and
// the file is written again with them, so that the next load is quick and
// quiet.
TEST_F(HeadlinesFileTest, AFileBeyondOneAnswerIsReadToTheCapAndWrittenAgainAtIt)
{
    const struct
    {
        const char* name;
        std::size_t records;
        std::size_t textBytes;
        std::size_t kept;
    } cases[] = {
        {"records", CHeadlines::MaxRecords + 3, 8, CHeadlines::MaxRecords},
        {"bytes", 3, CHeadlines::DefaultMaxFileBytes * 2 / 5, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Record> records;
        for (std::size_t i = 0; i < c.records; ++i)
        {
            records.push_back(ValidRecord("R" + std::to_string(i)));
            records.back()[3] = std::string(c.textBytes, 't');
        }
        WriteRecords(records);
        records.clear();
        const std::size_t logBefore = LogText().size();
        CHeadlines headlines;
        headlines.Load();
        EXPECT_EQ(headlines.size(), c.kept);
        EXPECT_EQ(IDs(headlines).back(), "R" + std::to_string(c.kept - 1));
        const std::string log = LogText().substr(logBefore);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("Warning <vesk::common::CHeadlines::Load()>: Headlines file \"" +
                           HeadlinesFile() + "\" holds more than 2000 headlines or 16777216 bytes"),
                  std::string::npos)
            << log;

        CHeadlines again;
        again.Load();
        EXPECT_EQ(again.size(), c.kept);
        EXPECT_EQ(LogText().size(), logBefore + log.size());
    }
}

TEST_F(HeadlinesFileTest, NoiseNeverCrashesOrYieldsHeadlines)
{
    std::mt19937 random(4711);
    WriteRecords({ValidRecord("valid")});
    const std::string valid = Bytes(HeadlinesFile());
    for (int round = 0; round < 60; ++round)
    {
        std::string bytes;
        if (round % 2 == 0)
        {
            bytes.resize(random() % 600);
            for (char& b : bytes)
                b = static_cast<char>(random());
        }
        else
        {
            // A valid record with a few bytes of its enciphered data flipped.
            bytes = valid;
            for (int i = 0; i < 3; ++i)
            {
                std::size_t at = random() % bytes.size();
                if (at % 4 == 0 && at < 8)
                    at += 4; // keep the first prefix so that the data is read
                bytes[at] = static_cast<char>(bytes[at] ^ (1 + random() % 255));
            }
        }
        CTestEnvironment::WriteFile(HeadlinesFile(), bytes);
        CHeadlines headlines;
        EXPECT_NO_THROW(headlines.Load());
        EXPECT_LE(headlines.size(), 1u);
    }
}

TEST_F(HeadlinesFileTest, LookupsFindTheFirstHeadlineWithAnID)
{
    Record twinA = ValidRecord("twin");
    Record twinB = ValidRecord("twin");
    twinB[3] = "second twin";
    WriteRecords({ValidRecord("x"), twinA, twinB});
    CHeadlines headlines;
    headlines.Load();
    ASSERT_EQ(headlines.size(), 3u);
    ASSERT_NE(headlines.GetHeadline("twin"), nullptr);
    EXPECT_EQ(headlines.GetHeadline("twin")->GetActivationText(), "Text of twin");
    EXPECT_TRUE(headlines.Contains("x"));
    EXPECT_FALSE(headlines.Contains("X"));
    EXPECT_FALSE(headlines.Contains("twin "));
    EXPECT_EQ(headlines.GetHeadline(""), nullptr);

    CHeadlines other;
    other.Append(nullptr);
    EXPECT_TRUE(other.empty());
    other.swap(headlines);
    EXPECT_FALSE(headlines.Contains("x"));
    EXPECT_EQ(other.GetHeadline("twin")->GetActivationText(), "Text of twin");
    other.Clear();
    EXPECT_FALSE(other.Contains("twin"));
}

std::atomic<int> g_failOperation{-1};

int FailSelected(CFileSystem::Operation operation, const char*)
{
    return static_cast<int>(operation) == g_failOperation.load() ? EIO : 0;
}

TEST_F(HeadlinesFileTest, FailedSaveKeepsThePreviousFile)
{
    WriteRecords({ValidRecord("before")});
    const std::string before = Bytes(HeadlinesFile());
    CHeadlines headlines;
    for (int i = 0; i < 50; ++i)
    {
        SHeadlineFields spec;
        spec.id = "after" + std::to_string(i);
        headlines.Append(MakeHeadline(spec));
    }
    CFileSystem::SetFaultHook(&FailSelected);
    for (const auto operation : {CFileSystem::Operation::Open, CFileSystem::Operation::Write,
                                 CFileSystem::Operation::Flush, CFileSystem::Operation::Rename})
    {
        SCOPED_TRACE(static_cast<int>(operation));
        g_failOperation = static_cast<int>(operation);
        EXPECT_ANY_THROW(headlines.Save());
        g_failOperation = -1;
        EXPECT_EQ(Bytes(HeadlinesFile()), before);
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(HeadlinesFile()).parent_path()))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
    headlines.Save();
    CHeadlines loaded;
    loaded.Load();
    EXPECT_EQ(loaded.size(), 50u);
}

std::mutex g_operationsMutex;
std::vector<std::pair<CFileSystem::Operation, std::string>> g_operations;

int RecordOperation(CFileSystem::Operation operation, const char* path)
{
    const std::lock_guard<std::mutex> lock(g_operationsMutex);
    g_operations.emplace_back(operation, path);
    return 0;
}

int FailFolderSync(CFileSystem::Operation operation, const char*)
{
    return operation == CFileSystem::Operation::SyncFolder ? EIO : 0;
}

TEST_F(HeadlinesFileTest, SaveSyncsTheFolderAfterItsRename)
{
    CHeadlines headlines;
    headlines.Append(MakeHeadline(SHeadlineFields{}));
    CFileSystem::SetFaultHook(&RecordOperation);
    headlines.Save();
    CFileSystem::SetFaultHook(nullptr);

    using Op = CFileSystem::Operation;
    const auto rename = std::find_if(g_operations.begin(), g_operations.end(),
                                     [](const auto& op) { return op.first == Op::Rename; });
    ASSERT_NE(rename, g_operations.end());
    EXPECT_EQ(rename->second.rfind(HeadlinesFile() + ".tmp", 0), 0u) << rename->second;
    ASSERT_NE(rename + 1, g_operations.end());
    EXPECT_EQ((rename + 1)->first, Op::SyncFolder);
    EXPECT_EQ((rename + 1)->second, std::filesystem::path(HeadlinesFile()).parent_path().string());

    // A sync that fails is no silent success.
    const std::size_t logBefore = LogText().size();
    CFileSystem::SetFaultHook(&FailFolderSync);
    EXPECT_ANY_THROW(headlines.Save());
    CFileSystem::SetFaultHook(nullptr);
    EXPECT_NE(LogText().substr(logBefore).find(std::string("\") failed: ") + std::strerror(EIO)),
              std::string::npos);
}

TEST_F(HeadlinesFileTest, ConcurrentSaveAndLoadSeeWholeFiles)
{
    CHeadlines three;
    CHeadlines five;
    for (int i = 0; i < 5; ++i)
    {
        SHeadlineFields spec;
        spec.id = std::string("H").append(std::to_string(i));
        if (i < 3)
            three.Append(MakeHeadline(spec));
        five.Append(MakeHeadline(spec));
    }
    three.Save();

    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            for (int i = 0; i < 200; ++i)
                (i % 2 ? three : five).Save();
            done = true;
        });
    int loads = 0;
    while (!done || loads < 10)
    {
        CHeadlines loaded;
        ASSERT_NO_THROW(loaded.Load());
        ASSERT_TRUE(loaded.size() == 3 || loaded.size() == 5) << loaded.size();
        ++loads;
    }
    writer.join();
}

} // namespace
