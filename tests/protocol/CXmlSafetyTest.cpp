#include "MessageTestSupport.h"

#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"
#include "protocol/CTranscodedString.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <string>
#include <thread>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/sax/SAXParseException.hpp>

// The XML library (3.2.4) loses a few bytes of every document that names an
// external DTD, whatever answers the reference; leak checking is about this
// program's memory.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:xercesc_3_2::XMLScanner::scanProlog\n"
           "leak:xercesc_3_2::IGXMLScanner::scanDocTypeDecl\n";
}

namespace vesk::test
{
namespace
{
using common::CHeadlinesUpdatesRequestMessage;
using common::CSessionIDRequestMessage;
using testing::HasSubstr;
using testing::Not;

const std::string kSecret = "TOP-SECRET-4711";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A plain HTTP server on loopback that answers every request with a small
// body and counts them.
class CCountingServer
{
public:
    CCountingServer()
    {
        m_server.set_pre_routing_handler(
            [this](const httplib::Request&, httplib::Response& response)
            {
                ++m_requests;
                response.set_content("<!ENTITY leaked \"" + kSecret + "\">", "text/plain");
                return httplib::Server::HandlerResponse::Handled;
            });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~CCountingServer()
    {
        m_server.stop();
        m_thread.join();
    }

    int Port() const { return m_port; }
    int Requests() const { return m_requests; }
    void Reset() { m_requests = 0; }

private:
    httplib::Server m_server;
    std::atomic<int> m_requests{0};
    int m_port = 0;
    std::thread m_thread;
};

class XmlSafety : public testing::Test
{
protected:
    void SetUp() override
    {
        // The counter does see a fetch when one is made.
        httplib::Client client("127.0.0.1", m_server.Port());
        ASSERT_TRUE(client.Get("/probe"));
        ASSERT_EQ(m_server.Requests(), 1);
        m_server.Reset();
    }

    std::string Prepared(const std::string& fixture)
    {
        std::string xml = Fixture(fixture);
        ReplaceAll(xml, "@PORT@", std::to_string(m_server.Port()));
        return xml;
    }

    CCountingServer m_server;
};

// The text of the whole document the message holds.
template <class Message> std::string DocumentText(const CParsedMessage<Message>& message)
{
    if (message.GetDocument() == nullptr || message.GetDocument()->getDocumentElement() == nullptr)
        return "";
    return common::CTranscodedString(message.GetDocument()->getDocumentElement()->getTextContent())
        .str();
}

TEST_F(XmlSafety, LocalFilesNamedByEntitiesAreNotRead)
{
    const std::string secretFile = ResponseFolder() + "/secret.txt";
    CTestEnvironment::WriteFile(secretFile, kSecret);
    std::string xml = Fixture("unsafe_file_entity.xml");
    ReplaceAll(xml, "@SECRET@", secretFile);

    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseText(xml), 0);
    EXPECT_EQ(message.GetSessionID(), "");
    EXPECT_THAT(DocumentText(message), Not(HasSubstr(kSecret)));
    EXPECT_THAT(DocumentText(message), HasSubstr("0"));
    EXPECT_THAT(LogText(), Not(HasSubstr(kSecret)));
    EXPECT_THAT(LogText(),
                HasSubstr("Warning <vesk::common::CSafeEntityResolver::resolveEntity()>: "
                          "External reference not loaded: file://" +
                          secretFile));
}

// A response that names an external DTD is read against its own
// declarations; the DTD itself is never fetched.
TEST_F(XmlSafety, RemoteDtdIsNotFetchedAndTheDocumentStillParses)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseText(Prepared("unsafe_remote_dtd.xml")), 0);
    EXPECT_EQ(message.GetSessionID(), "named-a-dtd");
    EXPECT_EQ(m_server.Requests(), 0);
}

TEST_F(XmlSafety, RemoteEntitiesAreNotFetched)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseText(Prepared("unsafe_remote_entities.xml")), 0);
    EXPECT_EQ(message.GetSessionID(), "id-");
    EXPECT_THAT(DocumentText(message), Not(HasSubstr(kSecret)));
    EXPECT_EQ(m_server.Requests(), 0);
}

// A schema that cannot be loaded cannot validate: the parse fails cleanly,
// without any request.
TEST_F(XmlSafety, RemoteSchemasAreNotFetched)
{
    for (const char* fixture : {"unsafe_remote_schema.xml", "unsafe_remote_namespace_schema.xml"})
    {
        CParsedMessage<CSessionIDRequestMessage> message;
        EXPECT_THROW(message.ParseText(Prepared(fixture)), xercesc::SAXParseException) << fixture;
        EXPECT_FALSE(std::filesystem::exists(ResponsePath()));
        EXPECT_EQ(m_server.Requests(), 0) << fixture;
    }
}

TEST(XmlSafetyLimits, EntityExpansionBombFailsCleanly)
{
    CParsedMessage<CHeadlinesUpdatesRequestMessage> message;
    EXPECT_THROW(message.ParseFixture("entity_bomb.xml"), xercesc::SAXParseException);
    EXPECT_EQ(message.GetDocument(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ResponsePath()));
    EXPECT_THAT(LogText(), testing::ContainsRegex(
                               "Error <vesk::common::CParserError::fatalError\\(\\)>: Fatal "
                               "error at file: .*/response-under-test\\.xml, line: 15, "
                               "char: [0-9]+, Message: .*entity expansions"));
}

// The limit is on entities a response declares; character references and
// the predefined entities are not counted.
TEST(XmlSafetyLimits, CharacterEntitiesAreNotLimited)
{
    std::string xml = "<getMessagesResponse><status>0</status><headlines>";
    for (int i = 0; i < 300; ++i)
        xml += "<headline id=\"e" + std::to_string(i) + "\"><activationText>Fares &amp; fees &lt;" +
               std::to_string(i) + "&gt; &#233;&#x20AC;&quot;&apos;</activationText></headline>";
    xml += "</headlines></getMessagesResponse>";

    CParsedMessage<CHeadlinesUpdatesRequestMessage> message;
    EXPECT_EQ(message.ParseText(xml), 0);
    ASSERT_EQ(message.GetHeadlines().size(), 300u);
    EXPECT_EQ(message.GetHeadlines().GetHeadline("e299")->GetActivationText(),
              "Fares & fees <299> \xC3\xA9\xE2\x82\xAC\"'");
}

} // namespace
} // namespace vesk::test
