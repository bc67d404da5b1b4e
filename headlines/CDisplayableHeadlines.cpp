#include "headlines/CDisplayableHeadlines.h"

#include "config/CConfiguration.h"

#include <utility>

namespace vesk::common
{

CDisplayableHeadlines::CDisplayableHeadlines() = default;

CDisplayableHeadlines::~CDisplayableHeadlines() = default;

std::string CDisplayableHeadlines::GetFilename() const
{
    return CConfiguration::Instance().GetDisplayableHeadlinesFilename();
}

bool CDisplayableHeadlines::IsLeftBeforeRight(const CHeadline* left, const CHeadline* right)
{
    if (left->IsFeatured() != right->IsFeatured())
        return left->IsFeatured();
    const CVeskTime leftActivation = left->GetActivationNewDateTime();
    const CVeskTime rightActivation = right->GetActivationNewDateTime();
    if (leftActivation != rightActivation)
        return leftActivation > rightActivation;
    return left->GetID() > right->GetID();
}

void CDisplayableHeadlines::Refresh()
{
    CHeadlines loaded;
    loaded.Load();

    // Against the previous list: a headline still on file but looking
    // different has changed, one no longer on file was removed.
    bool changed = false;
    bool removed = false;
    for (const auto& previous : *this)
    {
        const CHeadline* current = loaded.GetHeadline(previous->GetID());
        if (current == nullptr)
            removed = true;
        else if (!previous->DisplaysAs(current))
            changed = true;
    }
    std::set<std::string> added;
    for (const auto& current : loaded)
    {
        if (!Contains(current->GetID()))
            added.insert(current->GetID());
    }

    // The loaded list takes this object's place; the previous headlines go
    // with the temporary list.
    CHeadlines::swap(loaded);
    SortStable(&CDisplayableHeadlines::IsLeftBeforeRight);
    m_addedIDs.swap(added);
    m_hasNew = !m_addedIDs.empty();
    m_hasChanged = changed || m_hasNew || removed;
}

std::vector<std::string> CDisplayableHeadlines::GetNewHeadlineTexts() const
{
    std::vector<std::string> texts;
    for (const auto& headline : *this)
    {
        if (m_addedIDs.count(headline->GetID()) != 0)
            texts.push_back(headline->GetDisplayText());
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
