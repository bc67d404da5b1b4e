#pragma once

#include "VeskExport.h"

#include <array>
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

// Reads a getMessages response as a stream (no document tree), keeping
// exactly what the tree-based reading looks at, in document order:
// the root's name, every "status" and "headlines" child of the root, and
// for every "headline" child of a "headlines" element that has attributes
// its "id" ("" for none) and the text pieces of its fields. A piece is
// what the tree would hold as one text or CDATA node directly inside a child
// of the headline (an element, or an entity reference, named by the entity):
// text runs end at every other node (element, comment, processing
// instruction, entity reference, CDATA section). Values are in the local
// narrow code page, as the tree reading gives them.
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

    struct SStatus
    {
        // Whether the first child is a text node; then its first character.
        bool isText = false;
        char first = '\0';
    };

    struct SItem
    {
        bool isStatus = false;
        SStatus status;
        std::vector<SHeadline> headlines;
    };

    CHeadlinesResponseReader();
    ~CHeadlinesResponseReader() override;

    CHeadlinesResponseReader(const CHeadlinesResponseReader&) = delete;
    CHeadlinesResponseReader& operator=(const CHeadlinesResponseReader&) = delete;

    // Parses the file with the same safety settings as the tree parse
    // (no external reference is followed, entity expansions are limited,
    // the parse gives up on a cancel or past the deadline) and the same
    // error handling: errors are logged and thrown.
    void Parse(const std::string& fileName, std::chrono::steady_clock::time_point deadline);

    bool HasRoot() const { return m_hasRoot; }
    const std::string& GetRootName() const { return m_rootName; }
    const std::vector<SItem>& GetItems() const { return m_items; }
    // The same, for a reader that takes the pieces away as it uses them.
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
        Status,
        Headlines,
        Headline,
        Field,
        EntityField,
        Entity,
        Other,
    };

    EFrame ChildFrame(std::size_t name, const xercesc::Attributes& attributes);
    // Any node but text: ends the text run and settles a status waiting for
    // its first child.
    void OtherNode();
    void EndPiece();
    void Text(const XMLCh* chars, XMLSize_t length);
    bool InField() const;
    // The index of a name in the local code page, each distinct name
    // converted once.
    std::size_t NameIndex(const XMLCh* name);

    std::vector<EFrame> m_frames;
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
    // The names met last, by the address the parser gave them at: it hands
    // out the same name of an element at the same address, so most look-ups
    // end here after one comparison of the text.
    struct SRecentName
    {
        const XMLCh* text = nullptr;
        const std::u16string* name = nullptr;
        std::size_t index = 0;
    };
    std::array<SRecentName, 64> m_recentNames{};
    std::size_t m_field = 0;
    std::size_t m_lastPieceCount = 0;
    bool m_statusOpen = false;
    bool m_inPiece = false;
    std::u16string m_piece;
};

} // namespace vesk::common
