#include "alert-service/CCatalogue.h"

#include <algorithm>

namespace vesk::service
{

namespace
{
bool IsFor(const CHeadlineEntry& entry, const CRegistration* who)
{
    return entry.segment.IsEveryone() || (who != nullptr && entry.segment.Matches(*who));
}
} // namespace

CCatalogue::CCatalogue(CHeadlineStore& store) : m_store(store) {}

void CCatalogue::Replace(std::vector<CHeadlineEntry> entries)
{
    std::lock_guard lock(m_mutex);
    m_entries = std::move(entries);
}

void CCatalogue::Push(std::vector<CHeadlineEntry> entries, std::time_t now)
{
    m_store.Publish(entries, now);
    Refresh();
}

bool CCatalogue::Withdraw(const std::string& id)
{
    const bool withdrawn = m_store.Withdraw(id);
    Refresh();
    return withdrawn;
}

void CCatalogue::ClearPushed()
{
    m_store.Clear();
    Refresh();
}

void CCatalogue::Refresh()
{
    std::vector<CScheduledHeadline> pushed = m_store.Load();
    std::lock_guard lock(m_mutex);
    m_pushed = std::move(pushed);
    ++m_generation;
}

std::vector<CScheduledHeadline> CCatalogue::Due(std::time_t anchor, std::time_t now,
                                                const CRegistration* who) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CScheduledHeadline> due;
    for (const CHeadlineEntry& entry : m_entries)
    {
        CScheduledHeadline scheduled{entry, anchor};
        if (scheduled.At(entry.deactivation) > now && IsFor(entry, who) &&
            !IsPushedLocked(entry.id))
            due.push_back(std::move(scheduled));
    }
    for (const CScheduledHeadline& pushed : m_pushed)
    {
        if (pushed.At(pushed.entry.deactivation) > now && IsFor(pushed.entry, who))
            due.push_back(pushed);
    }
    return due;
}

std::optional<CHeadlineEntry> CCatalogue::Find(const std::string& id) const
{
    std::lock_guard lock(m_mutex);
    for (const CScheduledHeadline& pushed : m_pushed)
    {
        if (pushed.entry.id == id)
            return pushed.entry;
    }
    for (const CHeadlineEntry& entry : m_entries)
    {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

std::vector<CScheduledHeadline> CCatalogue::Published() const
{
    std::lock_guard lock(m_mutex);
    return m_pushed;
}

size_t CCatalogue::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size() + m_pushed.size();
}

bool CCatalogue::IsPushedLocked(const std::string& id) const
{
    return std::any_of(m_pushed.begin(), m_pushed.end(),
                       [&](const CScheduledHeadline& pushed) { return pushed.entry.id == id; });
}

} // namespace vesk::service
