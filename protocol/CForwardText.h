#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vesk::common
{

// A text read from the front to the back, for a scan that moves forward and
// looks at most kBehind bytes back from the furthest byte it has seen. A text
// in memory is used as it is; a file is read a piece at a time, and only the
// last piece and the kBehind bytes before it are held, whatever its size.
class VESK_EXPORT CForwardText
{
public:
    static constexpr std::size_t npos = std::string_view::npos;
    static constexpr std::size_t kBehind = 64;
    static constexpr std::size_t kDefaultPieceBytes = 64u << 10;

    explicit CForwardText(std::string_view text);
    // At most size bytes of the open file, from where it stands; the file
    // stays the caller's.
    CForwardText(std::FILE* file, std::uint64_t size, std::size_t pieceBytes = kDefaultPieceBytes);

    CForwardText(const CForwardText&) = delete;
    CForwardText& operator=(const CForwardText&) = delete;

    // Whether the text has a byte at this offset; reads on as far as that.
    bool Has(std::size_t at) { return at - m_base < m_view.size() || Load(at); }
    // The byte at an offset that Has() found. A byte let go of (further back
    // than kBehind) is a fault of the scan and throws std::logic_error.
    char At(std::size_t at)
    {
        return at - m_base < m_view.size() ? m_view[at - m_base] : m_view[Held(at)];
    }
    bool StartsWith(std::size_t at, std::string_view prefix)
    {
        const std::size_t offset = at - m_base;
        if (offset <= m_view.size() && prefix.size() <= m_view.size() - offset)
            return m_view.compare(offset, prefix.size(), prefix) == 0;
        return StartsWithAcrossPieces(at, prefix);
    }
    // The offset of the first c or what at or after from, or npos.
    std::size_t Find(char c, std::size_t from);
    std::size_t Find(std::string_view what, std::size_t from);
    // The length of the whole text; reads it to its end.
    std::size_t Size();

private:
    bool StartsWithAcrossPieces(std::size_t at, std::string_view prefix);
    // Reads on until the byte at this offset is held; false past the end.
    bool Load(std::size_t at);
    // Where a byte is in the view, reading on as far as it; throws for one
    // let go of or past the end.
    std::size_t Held(std::size_t at);
    // Reads the next piece; false at the end of the text.
    bool ReadPiece();
    std::size_t LoadedEnd() const { return m_base + m_view.size(); }

    std::FILE* m_file = nullptr;
    std::uint64_t m_left = 0;
    std::size_t m_pieceBytes = 0;
    std::string m_buffer;
    // The bytes held and the offset of the first of them.
    std::string_view m_view;
    std::size_t m_base = 0;
};

} // namespace vesk::common
