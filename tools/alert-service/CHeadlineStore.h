#pragma once

#include "alert-service/CHeadlineEntry.h"
#include "alert-service/store/CServiceDatabase.h"

#include <ctime>
#include <string>
#include <vector>

namespace vesk::service
{

// Published headlines in the service's database: each with its schedule
// (counted from the moment of publication) and its segment. Every change
// notifies the other service processes on the same database.
class CHeadlineStore
{
public:
    explicit CHeadlineStore(CServiceDatabase& database);

    // Publishes the entries as of now; an entry whose id is already
    // published takes that one's place (and its schedule starts again).
    void Publish(const std::vector<CHeadlineEntry>& entries, std::time_t now);
    // Takes a published headline back; false when there was none.
    bool Withdraw(const std::string& id);
    void Clear();
    // Every published headline, in the order of publication.
    std::vector<CScheduledHeadline> Load() const;

private:
    CServiceDatabase& m_database;
};

} // namespace vesk::service
