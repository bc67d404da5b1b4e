#include "protocol/CXercesLogger.h"
#include "diagnostics/LogTestSupport.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/RuntimeException.hpp>
#include <xercesc/util/XMLString.hpp>

using vesk::common::CXercesLogger;
using vesk::test::CLogTest;
using vesk::test::ExceptionCase;
using Lines = std::vector<std::string>;

namespace
{
class XercesLogExceptionTest : public vesk::test::CLogExceptionTest
{
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { xercesc::XMLPlatformUtils::Terminate(); }
};

std::string Rec(const std::string& message)
{
    return "Error <vesk::X::Y()>: " + message;
}
} // namespace

// The plain logger of any layer writes the parser's exceptions by their
// message too.
TEST_F(XercesLogExceptionTest, WritesTheParsersExceptionsByTheirMessage)
{
    using namespace xercesc;
    const ExceptionCase cases[] = {
        {"outOfMemory", [] { throw OutOfMemoryException(); }, nullptr, {Rec("OutOfMemory")}},
        {"dom",
         [] { throw DOMException(DOMException::NOT_FOUND_ERR); },
         nullptr,
         {Rec("attempt is made to reference a node in a context where it does not exist")}},
        {"sax", [] { throw SAXException("sax failure"); }, "ctx", {Rec("ctx"), Rec("sax failure")}},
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
        {"other", [] { throw 42; }, nullptr, {Rec("Unrecognized exception")}},
    };
    for (const ExceptionCase& c : cases)
        Check(c);
}

TEST_F(XercesLogExceptionTest, EachOverloadWritesTheMessage)
{
    using namespace xercesc;
    CXercesLogger logger("F");
    logger.LogEvent(OutOfMemoryException());
    logger.LogEvent(DOMException(DOMException::NOT_FOUND_ERR));
    logger.LogEvent(SAXException("sax failure"));
    logger.LogEvent(RuntimeException(__FILE__, __LINE__, XMLExcepts::Gen_ParseInProgress));
    logger.LogEvent("plain %d", 1);
    EXPECT_EQ(
        Bodies(LogFile()),
        (Lines{"Error <F()>: OutOfMemory",
               "Error <F()>: attempt is made to reference a node in a context where it does not "
               "exist",
               "Error <F()>: sax failure", "Error <F()>: parsing in progress",
               "Error <F()>: plain 1"}));
}

TEST_F(CLogTest, ParserExceptionWithoutTheParserPlatformIsStillLogged)
{
    CXercesLogger("F").LogEvent(xercesc::OutOfMemoryException());
    EXPECT_EQ(Bodies(LogFile()), Lines{"Error <F()>: OutOfMemory"});
}
