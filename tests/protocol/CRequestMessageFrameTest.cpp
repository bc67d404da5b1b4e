#include "MessageTestSupport.h"

#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CRegisterFormRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"
#include "protocol/CUnregisterRequestMessage.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <xercesc/sax/SAXParseException.hpp>

namespace vesk::test
{
namespace
{
using common::CHeadlinesUpdatesRequestMessage;
using common::CInstallConfirmRequestMessage;
using common::CRegisterFormRequestMessage;
using common::CRequestMessageBase;
using common::CSessionIDRequestMessage;
using common::CUnregisterRequestMessage;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kMissingDom = "Errors occurred in missing DOM, no valid output available, "
                                    "return error code RETURN_MISSING_DOM";

struct WrongRootCase
{
    const char* message;
    const char* foreignRoot;
    std::function<int(const std::string&)> parse;
};

template <class Message, class... Args> std::function<int(const std::string&)> Parser(Args... args)
{
    return [=](const std::string& xml)
    {
        CParsedMessage<Message> message(args...);
        return message.ParseText(xml);
    };
}

// Each message refuses a well-formed answer of another exchange with code 4
// and one log line under its own name.
TEST(RequestMessageFrame, WrongRootGivesMissingDomUnderTheMessagesName)
{
    const WrongRootCase cases[] = {
        {"CSessionIDRequestMessage", "getMessagesResponse", Parser<CSessionIDRequestMessage>()},
        {"CRegisterFormRequestMessage", "getMessagesResponse",
         Parser<CRegisterFormRequestMessage>()},
        {"CUnregisterRequestMessage", "getMessagesResponse", Parser<CUnregisterRequestMessage>()},
        {"CInstallConfirmRequestMessage", "installFormResponse",
         Parser<CInstallConfirmRequestMessage>(std::string("/c"), std::string("a=b"),
                                               std::string("X: y"))},
        {"CHeadlinesUpdatesRequestMessage", "createSessionResponse",
         Parser<CHeadlinesUpdatesRequestMessage>()},
    };
    for (const WrongRootCase& c : cases)
    {
        std::filesystem::remove(common::CConfiguration::Instance().Paths().GetLogFilename());
        const std::string root = c.foreignRoot;
        EXPECT_EQ(c.parse("<" + root + "><status>0</status></" + root + ">"),
                  CRequestMessageBase::RETURN_MISSING_DOM)
            << c.message;
        const std::string log = LogText();
        EXPECT_THAT(log, HasSubstr(std::string("Error <vesk::common::") + c.message +
                                   "::ParseRetrieveMessage()>: " + kMissingDom));
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

// The root name is compared exactly: no case folding, no namespace handling.
TEST(RequestMessageFrame, RootNameMustMatchExactly)
{
    for (const char* xml : {"<CreateSessionResponse><disc>x</disc></CreateSessionResponse>",
                            "<s:createSessionResponse xmlns:s=\"urn:s\"><disc>x</disc>"
                            "</s:createSessionResponse>"})
    {
        CParsedMessage<CSessionIDRequestMessage> message;
        EXPECT_EQ(message.ParseText(xml), CRequestMessageBase::RETURN_MISSING_DOM) << xml;
        EXPECT_EQ(message.GetSessionID(), "");
    }
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseText("<createSessionResponse xmlns=\"urn:s\"><disc>x</disc>"
                                "</createSessionResponse>"),
              0);
    EXPECT_EQ(message.GetSessionID(), "x");
}

TEST(RequestMessageFrame, WithoutDocumentGivesMissingDomAndLogsNothing)
{
    CSessionIDRequestMessage message;
    EXPECT_EQ(message.ParseRetrieveMessage(), CRequestMessageBase::RETURN_MISSING_DOM);
    EXPECT_EQ(LogText(), "");
}

TEST(RequestMessageFrame, MalformedResponseIsLoggedDeletedAndThrown)
{
    CParsedMessage<CHeadlinesUpdatesRequestMessage> message;
    EXPECT_THROW(message.ParseFixture("malformed.xml"), xercesc::SAXParseException);
    EXPECT_FALSE(std::filesystem::exists(ResponsePath()));
    EXPECT_EQ(message.GetDocument(), nullptr);
    EXPECT_EQ(message.ParseRetrieveMessage(), CRequestMessageBase::RETURN_MISSING_DOM);

    const std::string log = LogText();
    EXPECT_THAT(log, testing::ContainsRegex(
                         "Error <vesk::common::CParserError::fatalError\\(\\)>: Fatal error at "
                         "file: .*/response-under-test\\.xml, line: 5, char: 3, Message: "
                         "expected end of tag 'headlines'\n"));
    EXPECT_THAT(log, HasSubstr("Error <vesk::common::CRequestMessageBase::RetrieveMessages()>: "));
    // The parse stopped before any headline could be saved.
    EXPECT_FALSE(
        std::filesystem::exists(common::CConfiguration::Instance().Paths().GetHeadlinesFilename()));
}

TEST(RequestMessageFrame, ValidationErrorStopsTheParse)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_THROW(message.ParseFixture("invalid_against_dtd.xml"), xercesc::SAXParseException);
    EXPECT_FALSE(std::filesystem::exists(ResponsePath()));
    EXPECT_THAT(LogText(),
                testing::ContainsRegex("Error <vesk::common::CParserError::error\\(\\)>: "
                                       "Error at file: .*, line: [0-9]+, char: "
                                       "[0-9]+, Message: "));
    EXPECT_EQ(message.GetSessionID(), "");
}

TEST(RequestMessageFrame, WarningIsLoggedAndTheParseGoesOn)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("dtd_warning.xml"), 0);
    EXPECT_EQ(message.GetSessionID(), "validated");
    EXPECT_FALSE(std::filesystem::exists(ResponsePath()));
    const std::string log = LogText();
    EXPECT_THAT(log, testing::ContainsRegex(
                         "Warning <vesk::common::CParserError::warning\\(\\)>: Warning at file: "
                         ".*, line: [0-9]+, char: [0-9]+, Message [a-z]"));
    EXPECT_THAT(log, Not(HasSubstr("Error <")));
}

// A response that is empty or holds no element is not a document.
TEST(RequestMessageFrame, ResponseWithoutRootElementIsAParseError)
{
    for (const char* xml : {"", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"})
    {
        CParsedMessage<CUnregisterRequestMessage> message;
        EXPECT_THROW(message.ParseText(xml), xercesc::SAXParseException) << xml;
        EXPECT_FALSE(std::filesystem::exists(ResponsePath()));
    }
}

TEST(RequestMessageFrame, AnotherParseReplacesTheDocument)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("session_status_then_disc.xml"), 401);
    EXPECT_EQ(message.ParseFixture("session_ok.xml"), 0);
    EXPECT_EQ(message.GetSessionID(), "S3ss10n-42");
    EXPECT_THROW(message.ParseFixture("malformed.xml"), xercesc::SAXParseException);
    EXPECT_EQ(message.GetDocument(), nullptr);
}

// Messages on several threads at once, each with its own response file:
// the library's set-up and tear-down are shared by all of them.
TEST(RequestMessageFrame, MessagesParseOnSeveralThreadsAtOnce)
{
    const std::string xml = Fixture("session_ok.xml");
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (std::size_t t = 0; t < failures.size(); ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 25; ++i)
                {
                    CParsedMessage<CSessionIDRequestMessage> message;
                    const int code = message.ParseTextAt(
                        ResponseFolder() + "/thread-" + std::to_string(t) + ".xml", xml);
                    if (code != 0 || message.GetSessionID() != "S3ss10n-42")
                        ++failures[t];
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < failures.size(); ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

} // namespace
} // namespace vesk::test
