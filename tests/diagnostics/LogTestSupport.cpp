#include "LogTestSupport.h"

#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogger.h"
#include "diagnostics/CVeskTime.h"
#include "diagnostics/LogPath.h"
#include "support/CTestEnvironment.h"

#include <filesystem>
#include <sstream>

namespace vesk::test
{
namespace
{
std::string& LogFileStorage()
{
    static std::string path;
    return path;
}

std::string ProvideLogFile()
{
    return LogFileStorage();
}

struct Fault
{
    common::CFileSystem::Operation operation;
    std::string path;
    int error;
};

Fault& FaultStorage()
{
    static Fault fault;
    return fault;
}

int FailInjected(common::CFileSystem::Operation operation, const char* path)
{
    const Fault& fault = FaultStorage();
    const bool matches = fault.path.empty() || fault.path == path;
    return operation == fault.operation && matches ? fault.error : 0;
}
} // namespace

void CLogTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_folder = CTestEnvironment::Root() + "/" + info->test_suite_name() + "-" + info->name();
    for (char& c : m_folder)
        if (c == '.')
            c = '_';
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    UseLogFile(m_folder + "/Vesk.log");
}

void CLogTest::InjectFault(common::CFileSystem::Operation operation, const std::string& path,
                           int error)
{
    common::CFileSystem::SetFaultHook(nullptr);
    FaultStorage() = Fault{operation, path, error};
    common::CFileSystem::SetFaultHook(&FailInjected);
}

void CLogTest::ClearFault()
{
    common::CFileSystem::SetFaultHook(nullptr);
}

void CLogTest::TearDown()
{
    ClearFault();
    common::CVeskTime::SetClock(nullptr);
    common::SetLogFilenameProvider(nullptr);
}

void CLogTest::UseLogFile(const std::string& path)
{
    LogFileStorage() = path;
    common::SetLogFilenameProvider(&ProvideLogFile);
}

const std::string& CLogTest::LogFile()
{
    return LogFileStorage();
}

std::vector<std::string> CLogTest::ReadLines(const std::string& path)
{
    const std::string text = CTestEnvironment::ReadFile(path);
    if (!text.empty())
    {
        EXPECT_EQ(text.back(), '\n') << path;
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool CLogTest::HasStamp(const std::string& record)
{
    static const std::string shape = "00/00/0000 00:00:00 - ";
    if (record.size() < shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
    {
        const bool digit = record[i] >= '0' && record[i] <= '9';
        if (shape[i] == '0' ? !digit : record[i] != shape[i])
            return false;
    }
    return true;
}

std::string CLogTest::Body(const std::string& record)
{
    const std::size_t separator = record.find(" - ");
    return separator == std::string::npos ? record : record.substr(separator + 3);
}

std::vector<std::string> CLogTest::Bodies(const std::string& path)
{
    std::vector<std::string> bodies;
    for (const std::string& line : ReadLines(path))
        bodies.push_back(Body(line));
    return bodies;
}

void CLogExceptionTest::Check(const ExceptionCase& c)
{
    SCOPED_TRACE(c.name);
    std::filesystem::remove(LogFile());
    try
    {
        c.raise();
    }
    catch (...)
    {
        if (c.context != nullptr)
            common::CVeskLogger("vesk::X::Y").LogException("%s", c.context);
        else
            common::CVeskLogger("vesk::X::Y").LogException();
    }
    EXPECT_EQ(Bodies(LogFile()), c.expected);
}

} // namespace vesk::test
