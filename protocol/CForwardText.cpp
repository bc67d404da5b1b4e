#include "protocol/CForwardText.h"

#include <algorithm>
#include <stdexcept>

namespace vesk::common
{

CForwardText::CForwardText(std::string_view text) : m_view(text) {}

CForwardText::CForwardText(std::FILE* file, std::uint64_t size, std::size_t pieceBytes)
    : m_file(file), m_left(size), m_pieceBytes(std::max<std::size_t>(pieceBytes, 1))
{
}

bool CForwardText::Load(std::size_t at)
{
    if (at < m_base)
        throw std::logic_error("a scan looked further back than its text keeps");
    while (at >= LoadedEnd())
    {
        if (!ReadPiece())
            return false;
    }
    return true;
}

std::size_t CForwardText::Held(std::size_t at)
{
    if (!Load(at))
        throw std::out_of_range("a scan looked past the end of its text");
    return at - m_base;
}

bool CForwardText::StartsWithAcrossPieces(std::size_t at, std::string_view prefix)
{
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        if (!Has(at + i) || At(at + i) != prefix[i])
            return false;
    }
    return true;
}

std::size_t CForwardText::Find(char c, std::size_t from)
{
    while (Has(from))
    {
        const std::size_t found = m_view.find(c, from - m_base);
        if (found != npos)
            return m_base + found;
        from = LoadedEnd();
    }
    return npos;
}

std::size_t CForwardText::Find(std::string_view what, std::size_t from)
{
    if (what.empty() || what.size() > kBehind)
        throw std::logic_error("a scan looked for a text the window cannot hold");
    while (Has(from))
    {
        const std::size_t found = m_view.find(what, from - m_base);
        if (found != npos)
            return m_base + found;
        // A match may start in the last bytes held and end in the next piece.
        const std::size_t end = LoadedEnd();
        from = std::max(from, end - std::min(end, what.size() - 1));
        if (!ReadPiece())
            break;
    }
    return npos;
}

std::size_t CForwardText::Size()
{
    while (ReadPiece())
    {
    }
    return LoadedEnd();
}

bool CForwardText::ReadPiece()
{
    if (m_file == nullptr || m_left == 0)
        return false;
    const std::size_t keep = std::min(kBehind, m_view.size());
    const std::size_t dropped = m_view.size() - keep;
    m_buffer.erase(0, m_buffer.size() - keep);
    m_base += dropped;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_pieceBytes, m_left));
    m_buffer.resize(keep + want);
    const std::size_t read = std::fread(m_buffer.data() + keep, 1, want, m_file);
    m_buffer.resize(keep + read);
    m_left = read < want ? 0 : m_left - read;
    m_view = m_buffer;
    return read > 0;
}

} // namespace vesk::common
