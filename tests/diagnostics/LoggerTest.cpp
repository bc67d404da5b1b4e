#include "LogTestSupport.h"

#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/RuntimeException.hpp>
#include <xercesc/util/XMLString.hpp>

using namespace vesk::common;
using vesk::test::CLogTest;
using Lines = std::vector<std::string>;

namespace
{
struct ExceptionCase
{
    const char* name;
    std::function<void()> raise;
    const char* context; // LogException's format, or null
    Lines expected;
};

class LogExceptionTest : public CLogTest
{
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { xercesc::XMLPlatformUtils::Terminate(); }

    void Check(const ExceptionCase& c)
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
                CVeskLogger("vesk::X::Y").LogException("%s", c.context);
            else
                CVeskLogger("vesk::X::Y").LogException();
        }
        EXPECT_EQ(Bodies(LogFile()), c.expected);
    }
};

std::string Rec(const std::string& message)
{
    return "Error <vesk::X::Y()>: " + message;
}
} // namespace

TEST_F(LogExceptionTest, WritesTheContextThenTheExceptionByItsKind)
{
    using namespace xercesc;
    const ExceptionCase cases[] = {
        {"std", [] { throw std::runtime_error("boom"); }, nullptr, {Rec("boom")}},
        {"vesk",
         [] { throw CVeskException("code %d", 7); },
         "while %s",
         {Rec("while %s"), Rec("code 7")}},
        {"int", [] { throw 42; }, nullptr, {Rec("Unrecognized exception")}},
        {"text", [] { throw "text"; }, "ctx", {Rec("ctx"), Rec("Unrecognized exception")}},
        {"outOfMemory", [] { throw OutOfMemoryException(); }, nullptr, {Rec("OutOfMemory")}},
        {"dom",
         [] { throw DOMException(DOMException::NOT_FOUND_ERR); },
         nullptr,
         {Rec("attempt is made to reference a node in a context where it does not exist")}},
        {"sax", [] { throw SAXException("sax failure"); }, nullptr, {Rec("sax failure")}},
        {"saxParse",
         []
         {
             const XMLCh none[] = {0};
             XMLCh* text = XMLString::transcode("bad <tag>");
             const SAXParseException e(text, none, none, 3, 4);
             XMLString::release(&text);
             throw e;
         },
         nullptr,
         {Rec("bad <tag>")}},
        {"xml",
         [] { throw RuntimeException(__FILE__, __LINE__, XMLExcepts::Gen_ParseInProgress); },
         nullptr,
         {Rec("parsing in progress")}},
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

TEST_F(CLogTest, ParserExceptionWithoutTheParserPlatformIsStillLogged)
{
    CVeskLogger("F").LogEvent(xercesc::OutOfMemoryException());
    EXPECT_EQ(Bodies(LogFile()), Lines{"Error <F()>: OutOfMemory"});
}
