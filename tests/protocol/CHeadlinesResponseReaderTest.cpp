#include "MessageTestSupport.h"

#include "headlines/CHeadlines.h"
#include "protocol/CHeadlinesReader.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CParserError.h"
#include "protocol/CResponseLimits.h"
#include "protocol/CSafeEntityResolver.h"
#include "protocol/CTranscodedString.h"
#include "protocol/CXercesPlatform.h"

#include <cctype>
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

// The answer read through a document tree, the way the poll read it before
// it streamed: the reference the stream has to match.
SOutcome ThroughTheTree(const std::string& xml)
{
    const common::CXercesPlatform platform;
    xercesc::XercesDOMParser parser;
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Auto);
    parser.setCreateSchemaInfo(true);
    parser.setDoNamespaces(true);
    parser.setDoSchema(true);
    common::CSafeEntityResolver resolver;
    parser.setXMLEntityResolver(&resolver);
    parser.setDisableDefaultEntityResolution(true);
    common::CParserError errors;
    parser.setErrorHandler(&errors);
    const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()),
                                            xml.size(), "reference");
    parser.parse(source);

    SOutcome outcome;
    const xercesc::DOMElement* root = parser.getDocument()->getDocumentElement();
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
            common::CHeadlinesReader::ParseHeadlines(child, headlines);
        }
    }
    outcome.headlines = Describe(headlines);
    return outcome;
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
        // The parser may hand a later attribute's name at an earlier one's
        // address.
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

} // namespace vesk::test
