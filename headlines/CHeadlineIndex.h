#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace vesk::common
{

class CHeadline;

// Headlines found by ID: one headline per ID, the first one added unless
// replaced. An open-addressing table of pointers that reads the IDs from the
// headlines themselves, so that indexing thousands of headlines costs a few
// allocations rather than one per headline. A headline's ID must not change
// while it is indexed.
class VESK_EXPORT CHeadlineIndex
{
public:
    CHeadlineIndex();
    ~CHeadlineIndex();

    // Adds the headline for its ID; false (and nothing changes) when the ID
    // already has one.
    bool Insert(CHeadline* headline);
    // Makes the headline the one found for its ID, indexed or not.
    void Replace(CHeadline* headline);
    CHeadline* Find(std::string_view id) const;
    void Clear();

    std::size_t size() const { return m_count; }

    void swap(CHeadlineIndex& other) noexcept;

private:
    struct SSlot
    {
        std::size_t hash = 0;
        CHeadline* headline = nullptr;
    };

    // The slot holding the ID, or the empty slot where it would go.
    std::size_t SlotOf(std::string_view id, std::size_t hash) const;
    // Makes room for one more headline.
    void Grow();

    std::vector<SSlot> m_slots;
    std::size_t m_count = 0;
};

} // namespace vesk::common
