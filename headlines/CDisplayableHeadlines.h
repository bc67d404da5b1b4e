#pragma once

#include "VeskExport.h"
#include "headlines/CHeadlines.h"

#include <set>
#include <string>
#include <vector>

namespace vesk::common
{

// The headlines the user currently sees, in display order, bound to the
// displayable-headlines file ("HeadlinesLast.dat"). Refresh() rebuilds it
// from the headlines file and judges what is new or changed against the
// previous list.
class VESK_EXPORT CDisplayableHeadlines : public CHeadlines
{
public:
    CDisplayableHeadlines();
    ~CDisplayableHeadlines() override;

    // Replaces the list with the displayable headlines of the headlines file,
    // sorted for display, and sets both flags. A failed load throws and
    // leaves the object unchanged.
    void Refresh();

    // Results of the last Refresh(); false before the first.
    bool HasNewHeadlines() const { return m_hasNew; }
    bool HasChangedHeadlines() const { return m_hasChanged; }
    // The display texts of the headlines that the last Refresh() added, in
    // display order (what a notification names).
    std::vector<std::string> GetNewHeadlineTexts() const;

    void swap(CDisplayableHeadlines& other) noexcept;

protected:
    std::string GetFilename() const override;

private:
    // Display order: featured first, then later ActivationNewDateTime first,
    // then the greater ID first; a stable sort.
    void SortForDisplay();
    // Judges the list against the previous one and sets the flags.
    void Compare(const CHeadlines& previous);

    std::set<std::string> m_addedIDs;
    bool m_hasNew = false;
    bool m_hasChanged = false;
};

} // namespace vesk::common
