#pragma once

#include "diagnostics/CFileSystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::test
{

// Gives each test its own empty folder and points the log at "Vesk.log" in
// it; undoes every seam (log path, fault hook, clock) afterwards.
class CLogTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the log at another path (the folder is not created).
    static void UseLogFile(const std::string& path);

    // Makes every operation of the kind on the path (on any path when it is
    // empty) fail with the errno value, until TearDown or ClearFault.
    static void InjectFault(common::CFileSystem::Operation operation, const std::string& path,
                            int error);
    static void ClearFault();

    const std::string& Folder() const { return m_folder; }
    static const std::string& LogFile();

    // The records of a file without their line feeds; the test fails when the
    // file does not end with one.
    static std::vector<std::string> ReadLines(const std::string& path);
    // The line starts with a time stamp "MM/DD/YYYY hh:mm:ss" and " - ".
    static bool HasStamp(const std::string& record);
    // The part of a record after its time stamp and " - ".
    static std::string Body(const std::string& record);
    static std::vector<std::string> Bodies(const std::string& path);

private:
    std::string m_folder;
};

// An exception that a handler logs with CVeskLogger::LogException: what
// raises it, LogException's format (or null) and the records expected.
struct ExceptionCase
{
    const char* name;
    std::function<void()> raise;
    const char* context;
    std::vector<std::string> expected;
};

class CLogExceptionTest : public CLogTest
{
protected:
    // Raises the case's exception, logs it as "vesk::X::Y" from the handler
    // and compares the records.
    void Check(const ExceptionCase& c);
};

} // namespace vesk::test
