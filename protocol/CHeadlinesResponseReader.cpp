#include "protocol/CHeadlinesResponseReader.h"

#include "protocol/CBoundedParse.h"
#include "protocol/CParserError.h"
#include "protocol/CSafeEntityResolver.h"
#include "protocol/CTranscodedString.h"

#include <algorithm>
#include <memory>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace vesk::common
{
namespace
{
// As for the tree parse: responses never use entities of their own.
constexpr XMLSize_t kEntityExpansionLimit = 100;

struct CWideRelease
{
    void operator()(XMLCh* text) const { xercesc::XMLString::release(&text); }
};

std::string Narrow(const XMLCh* text)
{
    return CTranscodedString(text).str();
}

// The same for a text of length characters: plain ASCII, which every local
// code page here writes as itself, is copied without the converter.
std::string Narrow(const char16_t* text, std::size_t length)
{
    std::string narrow(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
    {
        if (text[i] == 0 || text[i] >= 0x80)
            return Narrow(reinterpret_cast<const XMLCh*>(text));
        narrow[i] = static_cast<char>(text[i]);
    }
    return narrow;
}
} // namespace

CHeadlinesResponseReader::CHeadlinesResponseReader(std::vector<std::string> rootChildren)
    : m_rootChildren(std::move(rootChildren))
{
}

CHeadlinesResponseReader::~CHeadlinesResponseReader() = default;

void CHeadlinesResponseReader::Parse(const std::string& fileName,
                                     std::chrono::steady_clock::time_point deadline)
{
    using xercesc::XMLUni;
    const auto reader = std::make_unique<xercesc::SAX2XMLReaderImpl>();
    // Validation when the document brings a grammar, namespaces, schemas:
    // what the tree parse is set to.
    reader->setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader->setFeature(XMLUni::fgXercesDynamic, true);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    reader->setFeature(XMLUni::fgXercesSchema, true);

    // Nothing a response names is ever fetched or read.
    CSafeEntityResolver resolver;
    reader->setXMLEntityResolver(&resolver);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    xercesc::SecurityManager securityManager;
    securityManager.setEntityExpansionLimit(kEntityExpansionLimit);
    reader->setProperty(XMLUni::fgXercesSecurityManager, &securityManager);

    CParserError errorHandler;
    reader->setErrorHandler(&errorHandler);
    reader->setContentHandler(this);
    reader->setLexicalHandler(this);

    const std::unique_ptr<XMLCh, CWideRelease> path(
        xercesc::XMLString::transcode(fileName.c_str()));
    const xercesc::LocalFileInputSource source(path.get());
    CBoundedParse::Run(*reader, source, deadline);
}

std::size_t CHeadlinesResponseReader::NameIndex(const XMLCh* name)
{
    const std::u16string_view key(reinterpret_cast<const char16_t*>(name));
    auto known = m_nameIndex.find(key);
    if (known == m_nameIndex.end())
    {
        m_names.push_back(Narrow(name));
        known = m_nameIndex.emplace(key, m_names.size() - 1).first;
    }
    return known->second;
}

CHeadlinesResponseReader::EFrame
CHeadlinesResponseReader::ChildFrame(std::size_t nameIndex, const xercesc::Attributes* attributes)
{
    // No reference into the names: reading the attributes may add some.
    const auto is = [this, nameIndex](const char* name) { return m_names[nameIndex] == name; };
    if (m_frames.empty())
    {
        m_hasRoot = true;
        m_rootName = m_names[nameIndex];
        return EFrame::Root;
    }
    switch (m_frames.back().kind)
    {
    case EFrame::Root:
        // Others are not held: a hostile answer may hold a million of them.
        if (std::find(m_rootChildren.begin(), m_rootChildren.end(), m_names[nameIndex]) ==
            m_rootChildren.end())
            return EFrame::Other;
        m_items.push_back(SItem{});
        m_items.back().name = nameIndex;
        m_firstChild = true;
        return is("headlines") ? EFrame::Headlines : EFrame::RootChild;
    case EFrame::Headlines:
    {
        // An entity reference has no attributes.
        if (!is("headline") || attributes == nullptr || attributes->getLength() == 0)
            return EFrame::Other;
        SHeadline headline;
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
        {
            if (m_names[NameIndex(attributes->getQName(i))] == "id")
            {
                headline.id = Narrow(attributes->getValue(i));
                break;
            }
        }
        m_items.back().headlines.push_back(std::move(headline));
        return EFrame::Headline;
    }
    case EFrame::Headline:
        m_field = nameIndex;
        return EFrame::Field;
    default:
        return EFrame::Other;
    }
}

void CHeadlinesResponseReader::startElement(const XMLCh*, const XMLCh*, const XMLCh* qName,
                                            const xercesc::Attributes& attributes)
{
    OtherNode();
    m_frames.push_back(SFrame{ChildFrame(NameIndex(qName), &attributes), false});
}

void CHeadlinesResponseReader::endElement(const XMLCh*, const XMLCh*, const XMLCh*)
{
    OtherNode();
    if (!m_frames.empty())
        m_frames.pop_back();
}

void CHeadlinesResponseReader::characters(const XMLCh* chars, XMLSize_t length)
{
    Text(chars, length);
}

void CHeadlinesResponseReader::ignorableWhitespace(const XMLCh* chars, XMLSize_t length)
{
    Text(chars, length);
}

void CHeadlinesResponseReader::processingInstruction(const XMLCh*, const XMLCh*)
{
    OtherNode();
}

void CHeadlinesResponseReader::comment(const XMLCh*, XMLSize_t)
{
    OtherNode();
}

void CHeadlinesResponseReader::startCDATA()
{
    OtherNode();
    // A CDATA section is a node of its own, even an empty one.
    if (!m_frames.empty() && m_frames.back().kind == EFrame::Field)
        StartPiece(ETarget::Piece);
    else if (InRootChild() && !m_items.back().hasCData)
    {
        m_items.back().hasCData = true;
        StartPiece(ETarget::CData);
    }
}

void CHeadlinesResponseReader::endCDATA()
{
    EndPiece();
}

void CHeadlinesResponseReader::startEntity(const XMLCh* name)
{
    OtherNode();
    // The tree holds a reference node, named by the entity, with the
    // expansion as its children: it is read like an element of that name.
    // Before the root (the document type declaration) it names nothing.
    const EFrame kind = m_frames.empty() ? EFrame::Other : ChildFrame(NameIndex(name), nullptr);
    m_frames.push_back(SFrame{kind, true});
}

void CHeadlinesResponseReader::endEntity(const XMLCh*)
{
    OtherNode();
    if (!m_frames.empty() && m_frames.back().entity)
        m_frames.pop_back();
}

bool CHeadlinesResponseReader::InRootChild() const
{
    return !m_frames.empty() &&
           (m_frames.back().kind == EFrame::RootChild || m_frames.back().kind == EFrame::Headlines);
}

void CHeadlinesResponseReader::OtherNode()
{
    EndPiece();
    m_firstChild = false;
}

void CHeadlinesResponseReader::StartPiece(ETarget target)
{
    if (m_inPiece)
        return;
    m_inPiece = true;
    m_target = target;
    m_piece.clear();
}

void CHeadlinesResponseReader::EndPiece()
{
    if (!m_inPiece)
        return;
    m_inPiece = false;
    const std::size_t length = m_piece.size();
    m_piece.push_back(u'\0');
    std::string value = Narrow(m_piece.data(), length);
    m_piece.clear();
    SItem& item = m_items.back();
    switch (m_target)
    {
    case ETarget::Piece:
        item.headlines.back().pieces.emplace_back(m_field, std::move(value));
        break;
    case ETarget::Text:
        item.isText = true;
        item.text = std::move(value);
        break;
    case ETarget::CData:
        item.cdata = std::move(value);
        break;
    }
}

void CHeadlinesResponseReader::Text(const XMLCh* chars, XMLSize_t length)
{
    if (m_frames.empty() || length == 0)
        return;
    if (m_frames.back().kind == EFrame::Field)
        StartPiece(ETarget::Piece);
    else if (InRootChild() && m_firstChild)
        StartPiece(ETarget::Text);
    // Past the first child, only a CDATA section being read takes text.
    if (!m_inPiece)
        return;
    m_piece.append(reinterpret_cast<const char16_t*>(chars), length);
}

} // namespace vesk::common
