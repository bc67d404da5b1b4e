#pragma once

#include "VeskExport.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include <xercesc/sax2/DefaultHandler.hpp>

namespace vesk::common
{

// Reads an answer that carries headlines (getMessages, installConfirm) as a
// stream, without a document tree, keeping in document order what the
// exchanges look at: the root's name and every child of the root of a name
// the exchange reads (an element, or an entity reference, named by the
// entity) with its first child when that is a text node, its first CDATA
// section, and, for one named
// "headlines", each "headline" child that has attributes: its "id" ("" for
// none) and the text pieces of its fields. A piece is one text or CDATA node
// directly inside a child of the headline (again an element or an entity
// reference): a text node ends at every other node (element, comment,
// processing instruction, entity reference, CDATA section). Values are in
// the local narrow code page.
class VESK_EXPORT CHeadlinesResponseReader : public xercesc::DefaultHandler
{
public:
    struct SHeadline
    {
        std::string id;
        // Field name (an index for GetName()) and one piece of its value,
        // in document order.
        std::vector<std::pair<std::size_t, std::string>> pieces;
    };

    // One child of the root.
    struct SItem
    {
        std::size_t name = 0; // an index for GetName()
        // The first child, when it is a text node.
        bool isText = false;
        std::string text;
        // The first CDATA section among the children.
        bool hasCData = false;
        std::string cdata;
        std::vector<SHeadline> headlines;
    };

    // rootChildren: the names of the root's children to keep.
    explicit CHeadlinesResponseReader(std::vector<std::string> rootChildren);
    ~CHeadlinesResponseReader() override;

    CHeadlinesResponseReader(const CHeadlinesResponseReader&) = delete;
    CHeadlinesResponseReader& operator=(const CHeadlinesResponseReader&) = delete;

    // Parses the file with the same safety settings as the tree parse of
    // the other answers (no external reference is followed, entity
    // expansions are limited, the parse gives up on a cancel or past the
    // deadline) and the same error handling: errors are logged and thrown.
    void Parse(const std::string& fileName, std::chrono::steady_clock::time_point deadline);

    bool HasRoot() const { return m_hasRoot; }
    const std::string& GetRootName() const { return m_rootName; }
    // Readers may take the pieces away as they use them.
    std::vector<SItem>& Items() { return m_items; }
    const std::string& GetName(std::size_t index) const { return m_names[index]; }

    void startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                      const xercesc::Attributes& attributes) override;
    void endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName) override;
    void characters(const XMLCh* chars, XMLSize_t length) override;
    void ignorableWhitespace(const XMLCh* chars, XMLSize_t length) override;
    void processingInstruction(const XMLCh* target, const XMLCh* data) override;
    void comment(const XMLCh* chars, XMLSize_t length) override;
    void startCDATA() override;
    void endCDATA() override;
    void startEntity(const XMLCh* name) override;
    void endEntity(const XMLCh* name) override;

private:
    enum class EFrame
    {
        Root,
        RootChild,
        Headlines,
        Headline,
        Field,
        Other,
    };
    struct SFrame
    {
        EFrame kind;
        bool entity; // an entity reference rather than an element
    };
    // Where the text being gathered goes.
    enum class ETarget
    {
        Piece,
        Text,
        CData,
    };

    // The frame of a child (element or entity reference) of the node open.
    EFrame ChildFrame(std::size_t name, const xercesc::Attributes* attributes);
    bool InRootChild() const;
    // Any node but text: ends the text run and the first child's text.
    void OtherNode();
    void StartPiece(ETarget target);
    void EndPiece();
    void Text(const XMLCh* chars, XMLSize_t length);
    // The index of a name in the local code page, each distinct name
    // converted once.
    std::size_t NameIndex(const XMLCh* name);

    const std::vector<std::string> m_rootChildren;
    std::vector<SFrame> m_frames;
    bool m_hasRoot = false;
    std::string m_rootName;
    std::vector<SItem> m_items;
    std::vector<std::string> m_names;
    // Looked up by a view of the parser's text: no copy per element.
    struct SNameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view name) const
        {
            return std::hash<std::u16string_view>()(name);
        }
    };
    std::unordered_map<std::u16string, std::size_t, SNameHash, std::equal_to<>> m_nameIndex;
    std::size_t m_field = 0;
    // No node seen yet inside the root child open: text now is its first
    // child.
    bool m_firstChild = false;
    bool m_inPiece = false;
    ETarget m_target = ETarget::Piece;
    std::u16string m_piece;
};

} // namespace vesk::common
