#pragma once

#include "alert-service/CHeadlineEntry.h"

#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vesk::service
{

// The headlines the service hands out. Catalogue entries count their times
// from each installation's enrolment, so every new installation walks
// through the whole life of every headline; pushed entries count from the
// moment they were pushed and reach every installation. Safe to use from
// several threads.
class CCatalogue
{
public:
    void Replace(std::vector<CHeadlineEntry> entries);
    // Adds the entries as of now; an entry whose id is already known (in the
    // catalogue or among earlier pushes) takes its place.
    void Push(std::vector<CHeadlineEntry> entries, std::time_t now);
    void ClearPushed();

    // Every headline that is not yet deactivated at now, catalogue entries
    // (anchored at anchor) first, then pushed ones, each in its own order.
    std::vector<CScheduledHeadline> Due(std::time_t anchor, std::time_t now) const;
    std::optional<CHeadlineEntry> Find(const std::string& id) const;
    size_t Size() const;

private:
    bool IsPushedLocked(const std::string& id) const;

    mutable std::mutex m_mutex;
    std::vector<CHeadlineEntry> m_entries;
    std::vector<CScheduledHeadline> m_pushed;
};

} // namespace vesk::service
