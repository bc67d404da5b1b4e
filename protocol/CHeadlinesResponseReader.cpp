#include "protocol/CHeadlinesResponseReader.h"

#include "protocol/CBoundedParse.h"
#include "protocol/CParserError.h"
#include "protocol/CSafeEntityResolver.h"
#include "protocol/CTranscodedString.h"

#include <algorithm>
#include <cstdint>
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

constexpr std::size_t kMostPiecesReserved = 64;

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
// Whether the terminated text is exactly this name.
bool IsText(const std::u16string& name, const XMLCh* text)
{
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        if (text[i] != name[i])
            return false;
    }
    return text[name.size()] == 0;
}
} // namespace

CHeadlinesResponseReader::CHeadlinesResponseReader() = default;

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
    SRecentName& recent =
        m_recentNames[(reinterpret_cast<std::uintptr_t>(name) >> 4) % m_recentNames.size()];
    if (recent.text == name && IsText(*recent.name, name))
        return recent.index;
    const std::u16string_view key(reinterpret_cast<const char16_t*>(name));
    auto known = m_nameIndex.find(key);
    if (known == m_nameIndex.end())
    {
        m_names.push_back(Narrow(name));
        known = m_nameIndex.emplace(key, m_names.size() - 1).first;
    }
    recent = SRecentName{name, &known->first, known->second};
    return known->second;
}

CHeadlinesResponseReader::EFrame
CHeadlinesResponseReader::ChildFrame(std::size_t nameIndex, const xercesc::Attributes& attributes)
{
    // No reference into the names: reading the attributes may add some.
    const auto is = [this, nameIndex](const char* name) { return m_names[nameIndex] == name; };
    if (m_frames.empty())
    {
        m_hasRoot = true;
        m_rootName = m_names[nameIndex];
        return EFrame::Root;
    }
    switch (m_frames.back())
    {
    case EFrame::Root:
        if (is("status"))
        {
            m_items.push_back(SItem{true, SStatus{}, {}});
            m_statusOpen = true;
            return EFrame::Status;
        }
        if (is("headlines"))
        {
            m_items.push_back(SItem{});
            return EFrame::Headlines;
        }
        return EFrame::Other;
    case EFrame::Headlines:
    {
        if (!is("headline") || attributes.getLength() == 0)
            return EFrame::Other;
        SHeadline headline;
        // Headlines of one answer have about as many pieces each; an odd one
        // with very many sets no measure for the rest.
        headline.pieces.reserve(std::min<std::size_t>(m_lastPieceCount, kMostPiecesReserved));
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
        {
            if (m_names[NameIndex(attributes.getQName(i))] == "id")
            {
                headline.id = Narrow(attributes.getValue(i));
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
    m_frames.push_back(ChildFrame(NameIndex(qName), attributes));
}

void CHeadlinesResponseReader::endElement(const XMLCh*, const XMLCh*, const XMLCh*)
{
    EndPiece();
    // A status without children has no text either.
    if (!m_frames.empty() && m_frames.back() == EFrame::Status)
        m_statusOpen = false;
    if (!m_frames.empty() && m_frames.back() == EFrame::Headline)
        m_lastPieceCount = m_items.back().headlines.back().pieces.size();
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
    // A CDATA section is a piece of its own, even an empty one.
    if (InField())
    {
        m_inPiece = true;
        m_piece.clear();
    }
}

void CHeadlinesResponseReader::endCDATA()
{
    EndPiece();
}

void CHeadlinesResponseReader::startEntity(const XMLCh* name)
{
    OtherNode();
    // The tree holds a reference node with the expansion as its children;
    // inside a headline it is read like a field of the entity's name.
    if (!m_frames.empty() && m_frames.back() == EFrame::Headline)
    {
        m_field = NameIndex(name);
        m_frames.push_back(EFrame::EntityField);
    }
    else
    {
        m_frames.push_back(EFrame::Entity);
    }
}

void CHeadlinesResponseReader::endEntity(const XMLCh*)
{
    EndPiece();
    if (!m_frames.empty() &&
        (m_frames.back() == EFrame::Entity || m_frames.back() == EFrame::EntityField))
        m_frames.pop_back();
}

bool CHeadlinesResponseReader::InField() const
{
    return !m_frames.empty() &&
           (m_frames.back() == EFrame::Field || m_frames.back() == EFrame::EntityField);
}

void CHeadlinesResponseReader::OtherNode()
{
    EndPiece();
    m_statusOpen = false;
}

void CHeadlinesResponseReader::EndPiece()
{
    if (!m_inPiece)
        return;
    m_inPiece = false;
    const std::size_t length = m_piece.size();
    m_piece.push_back(u'\0');
    m_items.back().headlines.back().pieces.emplace_back(m_field, Narrow(m_piece.data(), length));
    m_piece.clear();
}

void CHeadlinesResponseReader::Text(const XMLCh* chars, XMLSize_t length)
{
    if (m_frames.empty() || length == 0)
        return;
    if (m_frames.back() == EFrame::Status && m_statusOpen)
    {
        // The status reads the first character of its first child.
        m_statusOpen = false;
        m_items.back().status.isText = true;
        const XMLCh first[2] = {chars[0], 0};
        const std::string narrow = Narrow(first);
        m_items.back().status.first = narrow.empty() ? '\0' : narrow[0];
        return;
    }
    if (!InField())
        return;
    m_inPiece = true;
    m_piece.append(reinterpret_cast<const char16_t*>(chars), length);
}

} // namespace vesk::common
