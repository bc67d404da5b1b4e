#include "LogTestSupport.h"
#include "NumberedRecords.h"

#include "diagnostics/CVeskLogFile.h"
#include "support/CTestEnvironment.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace vesk::common;
using vesk::test::CLogTest;
using vesk::test::CTestEnvironment;

namespace
{
constexpr long long Threshold = 10240;

enum class Rotation
{
    Keep,
    Rotate
};

class LogConcurrencyTest : public CLogTest, public ::testing::WithParamInterface<Rotation>
{
protected:
    // A whole record of WriteNumberedRecords(): its writer's tag and number.
    static bool ParseRecord(const std::string& line, std::string& tag, int& n)
    {
        static const std::string head = "Note <Writer::";
        static const std::string tail = " " + std::string(vesk::test::NumberedPayloadLength, 'x');
        const std::string body = Body(line);
        const std::size_t close = body.find("()>: ");
        if (!HasStamp(line) || body.compare(0, head.size(), head) != 0 ||
            close == std::string::npos || body.size() != close + 5 + 6 + tail.size() ||
            body.compare(close + 11, std::string::npos, tail) != 0)
            return false;
        tag = body.substr(head.size(), close - head.size());
        const std::string number = body.substr(close + 5, 6);
        if (number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        n = std::stoi(number);
        return true;
    }

    // Reads the archives from the oldest on and then the log. Every record
    // must be a whole line, and each writer's numbers a gapless run (from 0
    // when nothing was rotated away).
    void ExpectGaplessRuns(const std::vector<std::string>& tags, int count)
    {
        const bool rotate = GetParam() == Rotation::Rotate;
        if (rotate)
        {
            const std::string counted =
                CTestEnvironment::ReadFile(vesk::test::AppendCountFile(LogFile()));
            long long appends = 0;
            ASSERT_EQ(counted.size(), sizeof appends);
            std::memcpy(&appends, counted.data(), sizeof appends);
            EXPECT_EQ(appends, static_cast<long long>(tags.size()) * count) << "appends overlapped";
        }
        std::vector<std::string> files;
        for (int n = 5; n >= 1; --n)
            files.push_back(CVeskLogFile::BuildArchiveFilename(LogFile(), n));
        files.push_back(LogFile());

        std::map<std::string, int> last;
        std::string previousTag;
        std::size_t switches = 0;
        int bad = 0;
        std::size_t lineLength = 0;
        for (const std::string& file : files)
        {
            if (!CFileSystem::Exists(file))
            {
                EXPECT_TRUE(!rotate || file == LogFile()) << "missing " << file;
                continue;
            }
            for (const std::string& line : ReadLines(file))
            {
                std::string tag;
                int n = 0;
                if (!ParseRecord(line, tag, n))
                {
                    if (++bad <= 5)
                        ADD_FAILURE() << file << ": torn record: " << line;
                    continue;
                }
                lineLength = line.size() + 1;
                switches += tag != previousTag;
                previousTag = tag;
                const auto seen = last.find(tag);
                const int expected = seen != last.end() ? seen->second + 1 : rotate ? n : 0;
                if (n != expected && ++bad <= 5)
                    ADD_FAILURE() << file << ": " << tag << " wrote " << n << " after "
                                  << expected - 1;
                last[tag] = n;
            }
        }
        EXPECT_EQ(bad, 0);
        // Otherwise the writers ran one after the other and proved nothing.
        if (!rotate)
        {
            EXPECT_GE(switches, 2 * tags.size()) << "the writers did not overlap";
        }
        // What survives rotation is the most recent stretch of records, so a
        // writer that appears in it appears up to its last record.
        if (rotate)
            ASSERT_FALSE(last.empty());
        else
            ASSERT_EQ(last.size(), tags.size());
        for (const auto& [tag, n] : last)
        {
            EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
            EXPECT_EQ(n, count - 1) << tag;
        }
        // Each archive was moved away by the first record that found the log
        // at or above the threshold.
        for (int n = 1; rotate && n <= 5; ++n)
        {
            const long long size =
                CFileSystem::FileSize(CVeskLogFile::BuildArchiveFilename(LogFile(), n));
            EXPECT_GE(size, Threshold) << n;
            EXPECT_LT(size, Threshold + static_cast<long long>(lineLength)) << n;
        }
    }
};
} // namespace

TEST_P(LogConcurrencyTest, ThreadsNeverTearOrLoseRecords)
{
    if (GetParam() == Rotation::Keep)
        CFileSystem::SetFaultHook(&vesk::test::RefuseRenames);
    else
        vesk::test::StartCountingAppends(LogFile());
    constexpr int Threads = 8;
    constexpr int Count = 600;
    std::vector<std::string> tags;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        tags.push_back("t" + std::to_string(t));
    for (const std::string& tag : tags)
        threads.emplace_back([&tag] { vesk::test::WriteNumberedRecords(tag, Count); });
    for (std::thread& thread : threads)
        thread.join();
    ExpectGaplessRuns(tags, Count);
}

TEST_P(LogConcurrencyTest, ProcessesNeverTearOrLoseRecords)
{
    constexpr int Processes = 3;
    constexpr int Count = 3000;
    const std::string start = Folder() + "/start";
    const std::string count = std::to_string(Count);
    const std::string mode = GetParam() == Rotation::Keep ? "keep" : "rotate";
    std::vector<std::string> tags;
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p)
    {
        tags.push_back("p" + std::to_string(p));
        std::vector<const char*> argv = {VESK_LOG_WRITER, LogFile().c_str(), tags.back().c_str(),
                                         count.c_str(),   mode.c_str(),      start.c_str(),
                                         nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, VESK_LOG_WRITER, nullptr, nullptr,
                                const_cast<char* const*>(argv.data()), environ),
                  0);
        children.push_back(pid);
    }
    CTestEnvironment::WriteFile(start, "");
    for (const pid_t pid : children)
    {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    ExpectGaplessRuns(tags, Count);
}

INSTANTIATE_TEST_SUITE_P(Modes, LogConcurrencyTest,
                         ::testing::Values(Rotation::Keep, Rotation::Rotate),
                         [](const auto& info)
                         { return info.param == Rotation::Keep ? "KeepAll" : "Rotating"; });
