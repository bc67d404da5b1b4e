#include "headlines/CHeadlineIndex.h"

#include "headlines/CHeadline.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace vesk::common
{
namespace
{
constexpr std::size_t kMinimumSlots = 16;

std::size_t HashOf(std::string_view id)
{
    return std::hash<std::string_view>{}(id);
}
} // namespace

CHeadlineIndex::CHeadlineIndex() = default;

CHeadlineIndex::~CHeadlineIndex() = default;

std::size_t CHeadlineIndex::SlotOf(std::string_view id, std::size_t hash) const
{
    // Linear probing over a power-of-two table that is never more than
    // half full; the stored hash spares reading most headlines' IDs.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask)
    {
        const SSlot& slot = m_slots[at];
        if (slot.headline == nullptr || (slot.hash == hash && slot.headline->GetID() == id))
            return at;
    }
}

void CHeadlineIndex::Grow()
{
    if (2 * (m_count + 1) <= m_slots.size())
        return;
    std::vector<SSlot> old(std::max(kMinimumSlots, 2 * m_slots.size()));
    old.swap(m_slots);
    // The IDs are known to differ: each goes to the first free slot from its
    // hash, without reading the headline.
    const std::size_t mask = m_slots.size() - 1;
    for (const SSlot& slot : old)
    {
        if (slot.headline == nullptr)
            continue;
        std::size_t at = slot.hash & mask;
        while (m_slots[at].headline != nullptr)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

bool CHeadlineIndex::Insert(CHeadline* headline)
{
    Grow();
    const std::size_t hash = HashOf(headline->GetID());
    SSlot& slot = m_slots[SlotOf(headline->GetID(), hash)];
    if (slot.headline != nullptr)
        return false;
    slot = {hash, headline};
    ++m_count;
    return true;
}

void CHeadlineIndex::Replace(CHeadline* headline)
{
    // An ID already indexed needs no room: replacing never allocates then.
    const std::size_t hash = HashOf(headline->GetID());
    if (m_count != 0)
    {
        SSlot& slot = m_slots[SlotOf(headline->GetID(), hash)];
        if (slot.headline != nullptr)
        {
            slot.headline = headline;
            return;
        }
    }
    Grow();
    m_slots[SlotOf(headline->GetID(), hash)] = {hash, headline};
    ++m_count;
}

CHeadline* CHeadlineIndex::Find(std::string_view id) const
{
    if (m_count == 0)
        return nullptr;
    return m_slots[SlotOf(id, HashOf(id))].headline;
}

void CHeadlineIndex::Clear()
{
    m_slots.clear();
    m_count = 0;
}

void CHeadlineIndex::swap(CHeadlineIndex& other) noexcept
{
    m_slots.swap(other.m_slots);
    std::swap(m_count, other.m_count);
}

} // namespace vesk::common
