#include "MessageTestSupport.h"

#include "headlines/CHeadlines.h"
#include "protocol/CHeadlinesReader.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CParserError.h"
#include "protocol/CResponseLimits.h"
#include "protocol/CSafeEntityResolver.h"
#include "protocol/CTranscodedString.h"
#include "protocol/CXercesPlatform.h"

#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

namespace vesk::test
{
namespace
{
using common::CHeadline;
using common::CHeadlines;
using common::CHeadlinesUpdatesRequestMessage;
using common::CTranscodedString;
using common::CVeskTime;

CVeskTime FixedNow()
{
    return CVeskTime(1782000000, 0);
}

std::string Name(const xercesc::DOMNode* node)
{
    return CTranscodedString(node->getNodeName()).str();
}

struct SOutcome
{
    int code = 0;
    std::vector<std::string> headlines;
};

std::vector<std::string> Describe(const CHeadlines& headlines)
{
    std::vector<std::string> described;
    for (const auto& h : headlines)
        described.push_back(h->GetID() + "|" + h->GetType() + "|" + h->GetPriorityAsText() + "|" +
                            h->GetActivationText() + "|" + h->GetActivationUrl() + "|" +
                            h->GetActivationFeaturedFlagAsText() + "|" + h->GetExpirationText() +
                            "|" + h->GetExpirationUrl() + "|" +
                            h->GetExpirationFeaturedFlagAsText() + "|" +
                            std::to_string(h->GetActivationNewDateTime().Seconds) + "|" +
                            std::to_string(h->GetActivationOldDateTime().Seconds) + "|" +
                            std::to_string(h->GetExpirationDateTime().Seconds) + "|" +
                            std::to_string(h->GetDeactivationDateTime().Seconds));
    return described;
}

// The headline elements read through a document tree, the way they were
// read before the answers streamed: the cap on headlines, values cut to the
// longest kept (not inside a UTF-8 sequence), ids taken once.
std::string Kept(std::string value)
{
    const std::size_t most = common::CResponseLimits::Get(0).maxTextBytes;
    if (value.size() <= most)
        return value;
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    value.resize(cut);
    return value;
}

std::string FindID(const xercesc::DOMNode* headline)
{
    const xercesc::DOMNamedNodeMap* attributes = headline->getAttributes();
    for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i)
    {
        if (Name(attributes->item(i)) == "id")
            return CTranscodedString(attributes->item(i)->getNodeValue()).str();
    }
    return "";
}

void TreeHeadlines(const xercesc::DOMNode* list, CHeadlines& headlines)
{
    for (const xercesc::DOMNode* child = list->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        if (!child->hasAttributes() || Name(child) != "headline" ||
            headlines.size() >= common::CResponseLimits::Get(0).maxHeadlines)
            continue;
        const std::string id = Kept(FindID(child));
        if (id.empty() || headlines.Contains(id))
            continue;
        auto headline = std::make_unique<CHeadline>();
        headline->SetID(id);
        for (const xercesc::DOMNode* field = child->getFirstChild(); field != nullptr;
             field = field->getNextSibling())
        {
            for (const xercesc::DOMNode* piece = field->getFirstChild(); piece != nullptr;
                 piece = piece->getNextSibling())
            {
                const auto type = piece->getNodeType();
                if (type == xercesc::DOMNode::TEXT_NODE ||
                    type == xercesc::DOMNode::CDATA_SECTION_NODE)
                    common::CHeadlinesReader::SetHeadlineAttributeValue(
                        *headline, Name(field),
                        Kept(CTranscodedString(piece->getNodeValue()).str()));
            }
        }
        headlines.Append(std::move(headline));
    }
}

// A response parsed into a document tree with the settings of the other
// exchanges.
class CTree
{
public:
    explicit CTree(const std::string& xml)
    {
        m_parser.setValidationScheme(xercesc::XercesDOMParser::Val_Auto);
        m_parser.setCreateSchemaInfo(true);
        m_parser.setDoNamespaces(true);
        m_parser.setDoSchema(true);
        m_parser.setXMLEntityResolver(&m_resolver);
        m_parser.setDisableDefaultEntityResolution(true);
        m_parser.setErrorHandler(&m_errors);
        const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()),
                                                xml.size(), "reference");
        m_parser.parse(source);
    }

    const xercesc::DOMElement* Root() { return m_parser.getDocument()->getDocumentElement(); }

private:
    const common::CXercesPlatform m_platform;
    common::CSafeEntityResolver m_resolver;
    common::CParserError m_errors;
    xercesc::XercesDOMParser m_parser;
};

// The answer read through a document tree: the reference the stream has to
// match.
SOutcome ThroughTheTree(const std::string& xml)
{
    CTree tree(xml);
    SOutcome outcome;
    const xercesc::DOMElement* root = tree.Root();
    if (Name(root) != "getMessagesResponse")
    {
        outcome.code = 4;
        return outcome;
    }
    CHeadlines headlines;
    for (const xercesc::DOMNode* child = root->getFirstChild();
         child != nullptr && outcome.code == 0; child = child->getNextSibling())
    {
        if (Name(child) == "status")
        {
            const xercesc::DOMNode* text = child->getFirstChild();
            if (text == nullptr || text->getNodeType() != xercesc::DOMNode::TEXT_NODE)
                continue;
            const unsigned char first =
                static_cast<unsigned char>(CTranscodedString(text->getNodeValue()).c_str()[0]);
            if (std::isdigit(first) && first != '0')
                outcome.code = 200 + (first - '0');
        }
        else if (Name(child) == "headlines")
        {
            TreeHeadlines(child, headlines);
        }
    }
    outcome.headlines = Describe(headlines);
    return outcome;
}

// The first child when it is a text node; the first CDATA section.
const xercesc::DOMNode* FirstText(const xercesc::DOMNode* element)
{
    const xercesc::DOMNode* child = element->getFirstChild();
    return child != nullptr && child->getNodeType() == xercesc::DOMNode::TEXT_NODE ? child
                                                                                   : nullptr;
}

const xercesc::DOMNode* FirstCData(const xercesc::DOMNode* element)
{
    for (const xercesc::DOMNode* child = element->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        if (child->getNodeType() == xercesc::DOMNode::CDATA_SECTION_NODE)
            return child;
    }
    return nullptr;
}

std::string Value(const xercesc::DOMNode* node)
{
    return CTranscodedString(node->getNodeValue()).str();
}

// What an install confirmation reads, as one line per result.
std::vector<std::string> DescribeConfirmation(int code,
                                              const common::CInstallConfirmRequestMessage& m)
{
    std::vector<std::string> described = {std::to_string(code),
                                          m.GetInstallationID(),
                                          m.GetChecksum(),
                                          m.GetHtml(),
                                          m.GetWelcomeUrl(),
                                          m.HasErrorPageEmbeded() ? "error page" : "-",
                                          m.HasRegisterFormEmbeded() ? "form" : "-"};
    for (const std::string& headline : Describe(m.GetHeadlines()))
        described.push_back(headline);
    return described;
}

// An install confirmation read through a document tree.
std::vector<std::string> ConfirmationThroughTheTree(const std::string& xml)
{
    CTree tree(xml);
    const xercesc::DOMElement* root = tree.Root();
    if (Name(root) != "installConfirmResponse")
        return {"4"};
    int code = 0;
    std::string id, checksum, html, welcome;
    bool errorPage = false;
    bool form = false;
    CHeadlines headlines;
    for (const xercesc::DOMNode* child = root->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        const std::string name = Name(child);
        const xercesc::DOMNode* text = FirstText(child);
        const xercesc::DOMNode* cdata = FirstCData(child);
        if (name == "status" && text != nullptr)
        {
            const int status = std::atoi(Value(text).substr(0, 3).c_str());
            code = status != 0 ? 500 + status : code;
        }
        else if (name == "installId" && text != nullptr)
            id = Value(text);
        else if (name == "checksum" && text != nullptr)
            checksum = Value(text);
        else if (name == "welcomeUrl" && text != nullptr)
            welcome = Value(text);
        else if ((name == "errorPage" || name == "registerForm") && cdata != nullptr)
        {
            html = Value(cdata);
            (name == "errorPage" ? errorPage : form) |= !html.empty();
        }
        else if (name == "headlines")
            TreeHeadlines(child, headlines);
    }
    std::vector<std::string> described = {
        std::to_string(code), id, checksum, html, welcome, errorPage ? "error page" : "-",
        form ? "form" : "-"};
    for (const std::string& headline : Describe(headlines))
        described.push_back(headline);
    return described;
}

SOutcome ThroughTheStream(const std::string& xml)
{
    CParsedMessage<CHeadlinesUpdatesRequestMessage> message;
    SOutcome outcome;
    outcome.code = message.ParseText(xml);
    outcome.headlines = Describe(message.GetHeadlines());
    return outcome;
}

const char* const kDeclarations =
    "<!DOCTYPE getMessagesResponse [\n"
    "<!ELEMENT getMessagesResponse ANY>\n<!ELEMENT status ANY>\n<!ELEMENT headlines ANY>\n"
    "<!ELEMENT headline ANY>\n<!ATTLIST headline id CDATA #IMPLIED>\n"
    "<!ELEMENT type ANY>\n<!ELEMENT activationText ANY>\n<!ELEMENT expirationText ANY>\n"
    "<!ELEMENT b ANY>\n<!ENTITY brand \"Lark<b>moor</b>\">\n<!ENTITY type \"reminder\">\n"
    "]>\n";

std::string Answer(const std::string& body, const std::string& prolog = "")
{
    return prolog + "<getMessagesResponse><status>0</status><headlines>" + body +
           "</headlines></getMessagesResponse>";
}
} // namespace

// Documents whose text is cut into pieces in every way the tree knows
// (comments, CDATA sections, processing instructions, elements, entity
// references, long runs), several headline lists, statuses before and after
// them: the streamed reading gives the codes and headlines the tree gives.
TEST(HeadlinesResponseReader, ReadsWhatTheTreeReads)
{
    CVeskTime::SetClock(&FixedNow);
    const std::string longText(70000, 'L');
    const std::vector<std::string> documents = {
        Answer("<headline id=\"a\"><type>offer</type><priority>2</priority>"
               "<activationText>one<!-- cut -->two</activationText>"
               "<activationNewDelta>-60</activationNewDelta>"
               "<deactivationDelta>3600</deactivationDelta></headline>"),
        Answer("<headline id=\"b\">\n  <activationText>x<![CDATA[<y>]]>z</activationText>\n"
               "  <expirationText>keep<![CDATA[]]></expirationText>\n"
               "  <type>in<b>side</b>after</type><priority>3<?pi data?></priority>\n"
               "  <activationUrl>a&amp;b&#233;&#x20AC;</activationUrl></headline>"),
        Answer("<headline id=\"c\"><activationText>" + longText +
               "</activationText><expirationText><![CDATA[" + longText +
               "C]]></expirationText>"
               "</headline>"),
        Answer("<headline id=\"d\"><activationText>a&brand;b</activationText>&type;"
               "<expirationText>&brand;</expirationText></headline>",
               kDeclarations),
        Answer("<headline>no id</headline><headline id=\"\"/><other id=\"o\"/>"
               "<headline id=\"e\" xmlns:n=\"urn:n\"><n:type>x</n:type><type>info</type>"
               "</headline><headline id=\"e\"><type>offer</type></headline>"),
        // Other attributes before and after the id.
        Answer("<headline id=\"j\"/><headline d=\"k\"><type>offer</type></headline>"
               "<headline d=\"l\" id=\"m\"/>"),
        "<getMessagesResponse><headlines><headline id=\"f\"/></headlines><status><!--x-->4"
        "</status><headlines><headline id=\"f\"><type>offer</type></headline>"
        "<headline id=\"g\"/></headlines><status>5</status><headlines><headline id=\"h\"/>"
        "</headlines></getMessagesResponse>",
        "<getMessagesResponse xmlns=\"urn:v\"><status>&#x34;</status><headlines>"
        "<headline id=\"i\"/></headlines></getMessagesResponse>",
        "<getMessages><status>0</status></getMessages>",
        "<getMessagesResponse/>",
    };
    for (const std::string& xml : documents)
    {
        SCOPED_TRACE(xml.substr(0, 300));
        const SOutcome expected = ThroughTheTree(xml);
        const SOutcome streamed = ThroughTheStream(xml);
        EXPECT_EQ(streamed.code, expected.code);
        EXPECT_EQ(streamed.headlines, expected.headlines);
    }
    CVeskTime::SetClock(nullptr);
}

// With a cap on headlines and on the bytes of values (not cutting inside a
// UTF-8 sequence), both readings keep and cut the same.
TEST(HeadlinesResponseReader, KeepsTheLimitsOfTheTreeReading)
{
    CVeskTime::SetClock(&FixedNow);
    common::SResponseLimits limits;
    limits.maxHeadlines = 2;
    limits.maxTextBytes = 6;
    common::CResponseLimits::SetForTesting(limits);
    const std::string xml =
        Answer("<headline id=\"\"/><headline id=\"long-identifier\"><activationText>Caf\xC3\xA9"
               "s and more</activationText></headline><headline id=\"x\"><type>offer</type>"
               "</headline><headline id=\"y\"/>");
    const SOutcome expected = ThroughTheTree(xml);
    const SOutcome streamed = ThroughTheStream(xml);
    EXPECT_EQ(streamed.code, expected.code);
    EXPECT_EQ(streamed.headlines, expected.headlines);
    EXPECT_EQ(expected.headlines.size(), 2u);
    common::CResponseLimits::ResetForTesting();
    CVeskTime::SetClock(nullptr);
}

// An install confirmation: values split by comments, entity references and
// CDATA sections, pages with text before them or nested deeper, repeated
// elements, an entity reference among the root's children: the stream reads
// what the tree reads.
TEST(HeadlinesResponseReader, ConfirmationReadsWhatTheTreeReads)
{
    CVeskTime::SetClock(&FixedNow);
    const std::string prolog =
        "<!DOCTYPE installConfirmResponse [\n<!ELEMENT installConfirmResponse ANY>\n"
        "<!ELEMENT status ANY>\n<!ELEMENT installId ANY>\n<!ELEMENT checksum ANY>\n"
        "<!ELEMENT errorPage ANY>\n<!ELEMENT p ANY>\n<!ELEMENT headlines ANY>\n"
        "<!ELEMENT headline ANY>\n<!ATTLIST headline id CDATA #IMPLIED>\n"
        "<!ELEMENT type ANY>\n<!ENTITY checksum \"c&#x31;\">\n<!ENTITY code \"7\">\n"
        "<!ENTITY status \"2\">\n]>\n";
    const auto confirm = [](const std::string& body)
    { return "<installConfirmResponse>" + body + "</installConfirmResponse>"; };
    const std::vector<std::string> documents = {
        confirm("<status>0</status><installId>I-1</installId><checksum>C-1</checksum>"
                "<welcomeUrl>https://w/x?a=1&amp;b=2</welcomeUrl>"),
        confirm("<status> 12abc</status><installId>a<!-- c -->b</installId>"
                "<checksum><![CDATA[c]]></checksum><welcomeUrl/><installId>I-2</installId>"),
        confirm("<errorPage>text first<![CDATA[<p>one</p>]]><![CDATA[two]]></errorPage>"
                "<registerForm><p><![CDATA[nested]]></p></registerForm>"),
        confirm("<errorPage><![CDATA[]]></errorPage><registerForm><![CDATA[<form/>]]>"
                "</registerForm><errorPage><?pi x?><![CDATA[<p>late</p>]]></errorPage>"),
        confirm("<status><!-- x -->3</status><headlines><headline id=\"h\"><type>offer</type>"
                "</headline><headline id=\"h\"/></headlines><headlines><headline id=\"i\"/>"
                "</headlines>"),
        prolog + confirm("<installId>&code;</installId>&checksum;&status;"
                         "<checksum>x&code;</checksum>"),
        "<installFormResponse><status>0</status></installFormResponse>",
        "<installConfirmResponse/>",
    };
    for (const std::string& xml : documents)
    {
        SCOPED_TRACE(xml.substr(0, 300));
        CParsedMessage<common::CInstallConfirmRequestMessage> message("/c", "a=b", "X: y");
        const int code = message.ParseText(xml);
        if (code == 4)
            EXPECT_EQ(ConfirmationThroughTheTree(xml), std::vector<std::string>{"4"});
        else
            EXPECT_EQ(DescribeConfirmation(code, message), ConfirmationThroughTheTree(xml));
    }
    CVeskTime::SetClock(nullptr);
}

} // namespace vesk::test
