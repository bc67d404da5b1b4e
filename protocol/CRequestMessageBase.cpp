#include "protocol/CRequestMessageBase.h"

#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"
#include "protocol/CBoundedParse.h"
#include "protocol/CParserError.h"
#include "protocol/CSafeEntityResolver.h"
#include "protocol/CTranscodedString.h"

#include <cctype>
#include <cstring>
#include <string_view>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>

namespace vesk::common
{
namespace
{
constexpr const char* kRetrieveMessages = "vesk::common::CRequestMessageBase::RetrieveMessages";

// Responses never use entities of their own; a document that expands more
// than this many is refused (entity-expansion bombs).
constexpr XMLSize_t kEntityExpansionLimit = 100;

// Removes the response file when the parse step ends, however it ends.
class CResponseFileRemover
{
public:
    explicit CResponseFileRemover(const std::string& name) : m_name(name) {}
    ~CResponseFileRemover() { CFileSystem::RemoveFile(m_name); }

    CResponseFileRemover(const CResponseFileRemover&) = delete;
    CResponseFileRemover& operator=(const CResponseFileRemover&) = delete;

private:
    const std::string& m_name;
};

// A decimal number the way the server writes small values: leading blanks
// and a sign allowed, reading stops at the first non-digit, no digits is 0.
int ReadLeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

struct CWideRelease
{
    void operator()(XMLCh* text) const { xercesc::XMLString::release(&text); }
};

const xercesc::DOMNode* FirstTextChild(const xercesc::DOMNode* element)
{
    const xercesc::DOMNode* child = element->getFirstChild();
    if (child == nullptr || child->getNodeType() != xercesc::DOMNode::TEXT_NODE)
        return nullptr;
    return child;
}
} // namespace

void CRequestMessageBase::CDocumentRelease::operator()(xercesc::DOMDocument* document) const
{
    document->release();
}

CRequestMessageBase::CRequestMessageBase() = default;

CRequestMessageBase::~CRequestMessageBase() = default;

int CRequestMessageBase::RetrieveMessages(bool post, bool secure)
{
    m_pDocument.reset();
    // The transfer and the parse share one deadline.
    const SResponseLimits limits =
        CResponseLimits::Get(CConfiguration::Instance().GetMaxResponseSize());
    const CBoundedParse::Clock::time_point deadline =
        CBoundedParse::Clock::now() + limits.exchangeDeadline;
    const std::string name = RetrieveResponseFile(post, secure);
    if (name.empty())
        return 0;
    return ParseWithin(name, limits, deadline);
}

std::string CRequestMessageBase::RetrieveResponseFile(bool post, bool secure)
{
    if (!m_pAddress)
    {
        CVeskLogger(kRetrieveMessages, SeverityError).LogEvent("No address for the request");
        throw CVeskException("No address for the request");
    }
    std::string name;
    try
    {
        name = m_agent.Retrieve(*m_pAddress, post, secure);
    }
    catch (...)
    {
        // A transfer that failed half way may have left part of a body.
        m_agent.RemoveBuiltFile();
        throw;
    }
    if (name.empty())
        m_agent.RemoveBuiltFile();
    else
        m_agent.ReleaseBuiltFile();
    return name;
}

int CRequestMessageBase::ParseFile(const std::string& name)
{
    const SResponseLimits limits =
        CResponseLimits::Get(CConfiguration::Instance().GetMaxResponseSize());
    return ParseWithin(name, limits, CBoundedParse::Clock::now() + limits.exchangeDeadline);
}

int CRequestMessageBase::ParseWithin(const std::string& name, const SResponseLimits& limits,
                                     std::chrono::steady_clock::time_point deadline)
{
    m_pDocument.reset();
    try
    {
        const CResponseFileRemover remover(name);
        CBoundedParse::CheckFile(name, limits);
        ParseInto(name, deadline);
    }
    catch (...)
    {
        CVeskLogger(kRetrieveMessages, SeverityError).LogException();
        throw;
    }
    return ParseRetrieveMessage();
}

void CRequestMessageBase::ParseInto(const std::string& name,
                                    std::chrono::steady_clock::time_point deadline)
{
    auto parser = std::make_unique<xercesc::XercesDOMParser>(
        nullptr, xercesc::XMLPlatformUtils::fgMemoryManager, nullptr);
    parser->setValidationScheme(xercesc::XercesDOMParser::Val_Auto);
    parser->setCreateSchemaInfo(true);
    parser->setDoNamespaces(true);
    parser->setDoSchema(true);

    // Nothing a response names is ever fetched or read.
    CSafeEntityResolver resolver;
    parser->setXMLEntityResolver(&resolver);
    parser->setDisableDefaultEntityResolution(true);
    xercesc::SecurityManager securityManager;
    securityManager.setEntityExpansionLimit(kEntityExpansionLimit);
    parser->setSecurityManager(&securityManager);

    CParserError errorHandler;
    parser->setErrorHandler(&errorHandler);
    parser->resetDocumentPool();
    errorHandler.resetErrors();

    // A local file, never read as a URL, whatever characters its path holds.
    const std::unique_ptr<XMLCh, CWideRelease> path(xercesc::XMLString::transcode(name.c_str()));
    const xercesc::LocalFileInputSource source(path.get());
    CBoundedParse::Run(*parser, source, deadline);
    m_pDocument.reset(parser->adoptDocument());
}

const xercesc::DOMElement*
CRequestMessageBase::FindRoot(const char* rootName, const char* functionName, int& result) const
{
    result = RETURN_MISSING_DOM;
    if (!m_pDocument)
        return nullptr;
    const xercesc::DOMElement* root = m_pDocument->getDocumentElement();
    if (root == nullptr)
    {
        result = 0;
        return nullptr;
    }
    const CTranscodedString tagName(root->getTagName());
    return IsExpectedRoot(tagName.c_str(), rootName, functionName, result) ? root : nullptr;
}

bool CRequestMessageBase::IsExpectedRoot(const char* tagName, const char* rootName,
                                         const char* functionName, int& result)
{
    if (std::strcmp(tagName, rootName) != 0)
    {
        result = RETURN_MISSING_DOM;
        CVeskLogger(functionName, SeverityError)
            .LogEvent("Errors occurred in missing DOM, no valid output available, return error "
                      "code RETURN_MISSING_DOM");
        return false;
    }
    result = 0;
    return true;
}

std::string CRequestMessageBase::GetNodeName(const xercesc::DOMNode* node)
{
    return CTranscodedString(node->getNodeName()).str();
}

bool CRequestMessageBase::ReadStatus(const xercesc::DOMNode* element, int& status)
{
    const xercesc::DOMNode* text = FirstTextChild(element);
    if (text == nullptr)
        return false;
    status = StatusValue(CTranscodedString(text->getNodeValue()).str());
    return true;
}

int CRequestMessageBase::StatusValue(const std::string& text)
{
    return ReadLeadingInteger(std::string_view(text).substr(0, 3));
}

bool CRequestMessageBase::ReadText(const xercesc::DOMNode* element, std::string& value)
{
    const xercesc::DOMNode* text = FirstTextChild(element);
    if (text == nullptr)
        return false;
    value = CTranscodedString(text->getNodeValue()).str();
    return true;
}

bool CRequestMessageBase::ReadCData(const xercesc::DOMNode* element, std::string& value)
{
    for (const xercesc::DOMNode* child = element->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        if (child->getNodeType() == xercesc::DOMNode::CDATA_SECTION_NODE)
        {
            value = CTranscodedString(child->getNodeValue()).str();
            return true;
        }
    }
    return false;
}

} // namespace vesk::common
