#include "LogTestSupport.h"

#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

using namespace vesk::common;
using vesk::test::CLogTest;
using Lines = std::vector<std::string>;

namespace
{
using LogExceptionTest = vesk::test::CLogExceptionTest;

std::string Rec(const std::string& message)
{
    return "Error <vesk::X::Y()>: " + message;
}
} // namespace

TEST_F(LogExceptionTest, WritesTheContextThenTheExceptionByItsKind)
{
    using vesk::test::ExceptionCase;
    const ExceptionCase cases[] = {
        {"std", [] { throw std::runtime_error("boom"); }, nullptr, {Rec("boom")}},
        {"vesk",
         [] { throw CVeskException("code %d", 7); },
         "while %s",
         {Rec("while %s"), Rec("code 7")}},
        {"int", [] { throw 42; }, nullptr, {Rec("Unrecognized exception")}},
        {"text", [] { throw "text"; }, "ctx", {Rec("ctx"), Rec("Unrecognized exception")}},
    };
    for (const ExceptionCase& c : cases)
        Check(c);
}

TEST_F(LogExceptionTest, CallersHandlerGoesOnWithTheSameException)
{
    try
    {
        try
        {
            throw CVeskException("first");
        }
        catch (...)
        {
            CVeskLogger("vesk::X::Y").LogException();
            throw;
        }
    }
    catch (const CVeskException& e)
    {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(Bodies(LogFile()), Lines{Rec("first")});
}

TEST_F(CLogTest, LogExceptionOutsideAHandlerWritesOnlyTheContext)
{
    CVeskLogger("F").LogException("nothing thrown");
    CVeskLogger("F").LogException();
    EXPECT_EQ(Bodies(LogFile()), Lines{"Error <F()>: nothing thrown"});
}
