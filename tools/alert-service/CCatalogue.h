#pragma once

#include "alert-service/CHeadlineEntry.h"
#include "alert-service/CHeadlineStore.h"
#include "alert-service/CRegistration.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vesk::service
{

// The headlines the service hands out. Catalogue entries count their times
// from each installation's enrolment, so every new installation walks
// through the whole life of every headline; published (pushed) entries
// count from the moment they were published. Published entries live in the
// database and are held here in memory, so a poll reads no table: Refresh
// reads them again after a change (this process's own, or another's
// notification). Safe to use from several threads.
class CCatalogue
{
public:
    explicit CCatalogue(CHeadlineStore& store);

    void Replace(std::vector<CHeadlineEntry> entries);
    // Publishes the entries as of now; an entry whose id is already known (in
    // the catalogue or among earlier publications) takes its place.
    void Push(std::vector<CHeadlineEntry> entries, std::time_t now);
    bool Withdraw(const std::string& id);
    void ClearPushed();
    // Reads the published headlines from the database again.
    void Refresh();
    // How many times the published headlines were read.
    unsigned long long Generation() const { return m_generation.load(); }

    // Every headline that is not yet deactivated at now and is meant for
    // who (null: everyone's), catalogue entries (anchored at anchor) first,
    // then published ones, each in its own order.
    std::vector<CScheduledHeadline> Due(std::time_t anchor, std::time_t now,
                                        const CRegistration* who = nullptr) const;
    std::optional<CHeadlineEntry> Find(const std::string& id) const;
    // The published headlines as held in memory, gone ones included.
    std::vector<CScheduledHeadline> Published() const;
    size_t Size() const;

private:
    bool IsPushedLocked(const std::string& id) const;

    CHeadlineStore& m_store;
    mutable std::mutex m_mutex;
    std::vector<CHeadlineEntry> m_entries;
    std::vector<CScheduledHeadline> m_pushed;
    std::atomic<unsigned long long> m_generation{0};
};

} // namespace vesk::service
