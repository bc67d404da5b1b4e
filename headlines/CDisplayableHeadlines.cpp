#include "headlines/CDisplayableHeadlines.h"

#include "config/CConfiguration.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vesk::common
{
CDisplayableHeadlines::CDisplayableHeadlines() = default;

CDisplayableHeadlines::~CDisplayableHeadlines() = default;

std::string CDisplayableHeadlines::GetFilename() const
{
    return CConfiguration::Instance().Paths().GetDisplayableHeadlinesFilename();
}

void CDisplayableHeadlines::SortForDisplay()
{
    // The sort keys are gathered first, so that the comparisons read a
    // compact array instead of the headlines scattered over the heap.
    struct SKey
    {
        bool featured;
        CVeskTime activation;
        const CHeadline* headline;
        std::size_t at;
    };
    std::vector<SKey> keys;
    keys.reserve(size());
    for (const auto& headline : *this)
        keys.push_back({headline->IsFeatured(), headline->GetActivationNewDateTime(),
                        headline.get(), keys.size()});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SKey& left, const SKey& right)
                     {
                         if (left.featured != right.featured)
                             return left.featured;
                         if (left.activation != right.activation)
                             return left.activation > right.activation;
                         return left.headline->GetID() > right.headline->GetID();
                     });
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const SKey& key : keys)
        order.push_back(key.at);
    Arrange(order);
}

void CDisplayableHeadlines::Compare(const CHeadlines& previous)
{
    // Against the previous list: a headline still on file but looking
    // different has changed, one no longer on file was removed. Both lists
    // are in display order, so an unchanged list pairs its headlines by
    // position; a lookup by ID is only needed where they part (or where an ID
    // is shared, as the first headline with an ID is the one compared).
    bool changed = false;
    bool removed = false;
    auto paired = begin();
    for (const auto& old : previous)
    {
        const CHeadline* current = nullptr;
        if (paired != end() && (*paired)->GetID() == old->GetID() && !IsSharedID(old->GetID()))
            current = paired->get();
        else
            current = GetHeadline(old->GetID());
        if (paired != end())
            ++paired;
        if (current == nullptr)
            removed = true;
        else if (!old->DisplaysAs(current))
            changed = true;
    }
    std::set<std::string> added;
    auto pairedOld = previous.begin();
    for (const auto& current : *this)
    {
        const bool kept = pairedOld != previous.end() && (*pairedOld)->GetID() == current->GetID();
        if (pairedOld != previous.end())
            ++pairedOld;
        if (!kept && !previous.Contains(current->GetID()))
            added.insert(current->GetID());
    }
    m_addedIDs.swap(added);
    m_hasNew = !m_addedIDs.empty();
    m_hasChanged = changed || m_hasNew || removed;
}

void CDisplayableHeadlines::Refresh()
{
    CHeadlines loaded;
    loaded.Load();
    // The loaded list takes this object's place, and the previous headlines
    // go with the temporary list once judged.
    CHeadlines::swap(loaded);
    try
    {
        SortForDisplay();
        Compare(loaded);
    }
    catch (...)
    {
        CHeadlines::swap(loaded);
        throw;
    }
}

std::vector<std::string> CDisplayableHeadlines::GetNewHeadlineTexts() const
{
    std::vector<std::string> texts;
    for (const auto& headline : *this)
    {
        if (m_addedIDs.count(headline->GetID()) != 0)
            texts.emplace_back(headline->GetDisplayText());
    }
    return texts;
}

void CDisplayableHeadlines::swap(CDisplayableHeadlines& other) noexcept
{
    CHeadlines::swap(other);
    m_addedIDs.swap(other.m_addedIDs);
    std::swap(m_hasNew, other.m_hasNew);
    std::swap(m_hasChanged, other.m_hasChanged);
}

} // namespace vesk::common
