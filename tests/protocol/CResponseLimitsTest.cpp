// The check a response passes before the parser sees it, and the parse that
// gives up when the engine stops.
#include "MessageTestSupport.h"

#include "config/CConfiguration.h"
#include "diagnostics/CVeskException.h"
#include "protocol/CBoundedParse.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CResponseLimits.h"
#include "protocol/CTransferCancellation.h"
#include "protocol/CXmlLimitScanner.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vesk::test
{
namespace
{
using common::CXmlLimitScanner;
using common::SResponseLimits;
using testing::HasSubstr;
using testing::StartsWith;

std::string Repeat(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

std::string Attributes(int count)
{
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += " a" + std::to_string(i) + "=\"\"";
    return out;
}

// The check of the same document as a response file, read whole.
std::string CheckFile(const std::string& document, const SResponseLimits& limits)
{
    CTestEnvironment::WriteFile(ResponsePath(), document);
    try
    {
        common::CBoundedParse::CheckFile(ResponsePath(), limits);
    }
    catch (const common::CVeskException& e)
    {
        return e.what();
    }
    return "";
}

SResponseLimits Small()
{
    SResponseLimits limits;
    limits.maxDepth = 4;
    limits.maxAttributesPerElement = 3;
    limits.maxElements = 10;
    limits.maxDeclarationBytes = 200;
    return limits;
}

struct SScanCase
{
    const char* name;
    std::string document;
    std::string passed; // the start of the refusal; "" when accepted
};

TEST(XmlLimitScanner, CountsWhatTheParserWouldMeet)
{
    const std::string within = "<r><a x='1' y=\"2\" z='3'><b><c/></b></a></r>";
    const SScanCase cases[] = {
        {"an answer within every limit", within, ""},
        {"four levels and a fifth empty element", "<r><a><b><c><d/></c></b></a></r>", ""},
        {"a fifth level", "<r><a><b><c><d></d></c></b></a></r>",
         "The response passes the limit of 4 levels of nested elements at byte 12"},
        {"closed levels count no more", Repeat("<a><b><c><d></d></c></b></a>", 2), ""},
        {"a fourth attribute", "<r a='' b='' c='' d=''/>",
         "The response passes the limit of 3 attributes on one element at byte "},
        {"'=' and '>' inside values are no attributes", "<r a='=>=' b=\"x=y>\" c=''/>", ""},
        {"an eleventh element", "<r>" + Repeat("<e/>", 10) + "</r>",
         "The response passes the limit of 10 elements at byte 39"},
        {"markup in comments, CDATA and instructions counts for nothing",
         "<r><!-- <a><a><a><a><a> --><![CDATA[<a><a><a><a><a b='' c='' d='' e=''>]]><?pi <a><a><a>"
         "<a><a>?></r>",
         ""},
        {"markup after them counts again",
         "<r><!-- --><![CDATA[ ]]><?pi ?><a><b><c><d></d></c></b></a></r>",
         "The response passes the limit of 4 levels of nested elements at byte 40"},
        {"a small document type declaration", "<!DOCTYPE r [<!ELEMENT r ANY>]><r/>", ""},
        {"brackets inside its literals and comments",
         "<!DOCTYPE r [<!ENTITY e ']>'><!-- ] > --><!ATTLIST r a CDATA ']'>]><r/>", ""},
        {"a declaration that could hide markup in entities",
         "<!DOCTYPE r [<!ENTITY e '" + Repeat("<a>", 70) + Repeat("</a>", 70) + "'>]><r>&e;</r>",
         "The response passes the limit of 200 bytes of a declaration at byte 0"},
        {"a quote that never closes", "<!DOCTYPE r [<?pi ' ?>]>" + Repeat(" ", 300),
         "The response passes the limit of 200 bytes of a declaration"},
        {"markup cut short is left to the parser", "<r><a b='", ""},
        {"an empty element with a long value", "<r><a b='" + std::string(300, 'x') + "'/></r>", ""},
        {"a comment in a declaration that never closes", "<!DOCTYPE r [<!-- ]> <r/>", ""},
    };
    for (const SScanCase& c : cases)
    {
        const std::string passed = CXmlLimitScanner::Check(c.document, Small());
        if (c.passed.empty())
            EXPECT_EQ(passed, "") << c.name;
        else
            EXPECT_THAT(passed, StartsWith(c.passed)) << c.name;
        EXPECT_EQ(CheckFile(c.document, Small()), passed) << c.name << ", from a file";
    }
}

// The defaults let a real answer through and refuse the shapes that make
// the parser slow long before they do.
TEST(XmlLimitScanner, DefaultsRefuseSlowShapesAndKeepRealOnes)
{
    const SResponseLimits limits;
    EXPECT_EQ(CXmlLimitScanner::Check(Fixture("messages_two.xml"), limits), "");
    EXPECT_THAT(CXmlLimitScanner::Check("<r" + Attributes(40000) + "/>", limits),
                HasSubstr("256 attributes on one element"));
    EXPECT_THAT(CXmlLimitScanner::Check(Repeat("<n>", 100000) + Repeat("</n>", 100000), limits),
                HasSubstr("256 levels of nested elements"));
    // From a file, the scan finds the same, at the same byte, far in.
    const std::string answer = Fixture("messages_two.xml");
    EXPECT_EQ(CheckFile(Repeat(answer, 100), limits), "");
    const std::string deep = Repeat(answer, 100) + Repeat("<n>", 300);
    const std::string passed = CXmlLimitScanner::Check(deep, limits);
    EXPECT_THAT(passed, HasSubstr("256 levels of nested elements at byte " +
                                  std::to_string(100 * answer.size() + 256 * 3)));
    EXPECT_EQ(CheckFile(deep, limits), passed);
}

// The configuration is read once per process, and ctest runs each test in a
// process of its own: this one is the first to read it.
TEST(ResponseLimits, TheBodyCapComesFromVeskIniAndIsNeverTiny)
{
    CTestEnvironment::WriteProgramIni(CTestEnvironment::DefaultProgramIni() +
                                      "Max Response Size=1000\n");
    const std::uint64_t configured = common::CConfiguration::Instance().GetMaxResponseSize();
    EXPECT_EQ(configured, 1000u);
    EXPECT_EQ(common::CResponseLimits::Get(configured).maxBodyBytes,
              SResponseLimits::kLeastMaxBodyBytes);
    EXPECT_EQ(common::CResponseLimits::Get(0).maxBodyBytes, SResponseLimits::kDefaultMaxBodyBytes);
    EXPECT_EQ(SResponseLimits().maxBodyBytes, 16u << 20);
}

class ParseLimits : public testing::Test
{
protected:
    void TearDown() override
    {
        common::CResponseLimits::ResetForTesting();
        common::CTransferCancellation::Reset();
    }

    // The parse step's refusal, or "" when it read the document.
    static std::string Refusal(const std::string& xml)
    {
        try
        {
            CParsedMessage<common::CHeadlinesUpdatesRequestMessage> message;
            message.ParseText(xml);
        }
        catch (const common::CVeskException& e)
        {
            return e.what();
        }
        return "";
    }
};

TEST_F(ParseLimits, ARefusedResponseIsLoggedAndRemoved)
{
    SResponseLimits limits;
    limits.maxBodyBytes = 100;
    common::CResponseLimits::SetForTesting(limits);
    const std::string padded =
        "<getMessagesResponse>" + std::string(100, ' ') + "</getMessagesResponse>";
    EXPECT_EQ(Refusal(padded), "The response of 143 bytes passes the limit of 100 bytes");
    EXPECT_THAT(LogText(), HasSubstr("Error <vesk::common::CRequestMessageBase::RetrieveMessages()"
                                     ">: The response of 143 bytes passes the limit of 100 "
                                     "bytes\n"));
    EXPECT_FALSE(std::filesystem::exists(ResponsePath()));

    common::CResponseLimits::ResetForTesting();
    EXPECT_THAT(Refusal("<getMessagesResponse" + Attributes(300) + "/>"),
                StartsWith("The response passes the limit of 256 attributes on one element"));
    EXPECT_FALSE(std::filesystem::exists(ResponsePath()));
}

// Within the limits a long parse still gives way to the engine's stop: it
// runs a piece of markup at a time and looks at the cancellation in between.
TEST_F(ParseLimits, ACancelledParseStopsAtOnce)
{
    SResponseLimits limits;
    limits.maxElements = 10'000'000;
    common::CResponseLimits::SetForTesting(limits);
    const std::string big =
        "<getMessagesResponse>" + Repeat("<e/>", 100000) + "</getMessagesResponse>";
    common::CTransferCancellation::CancelAll();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Refusal(big), "The parse of the response was cancelled");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(std::filesystem::exists(ResponsePath()));

    common::CTransferCancellation::Reset();
    EXPECT_EQ(Refusal(big), "");
}

} // namespace
} // namespace vesk::test
