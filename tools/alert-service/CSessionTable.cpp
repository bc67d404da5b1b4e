#include "alert-service/CSessionTable.h"

#include "alert-service/CRandomText.h"

namespace vesk::service
{

CSessionTable::CSessionTable(std::time_t lifetime) : m_lifetime(lifetime) {}

std::string CSessionTable::Open(const std::string& installId, std::time_t now)
{
    std::string disc = CRandomText::Make(kIdLength, CRandomText::kLowerHex);
    std::lock_guard lock(m_mutex);
    std::erase_if(m_sessions, [now](const auto& item) { return item.second.expires <= now; });
    m_sessions[disc] = Session{installId, now + m_lifetime};
    return disc;
}

std::optional<std::string> CSessionTable::Resolve(const std::string& disc, std::time_t now) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(disc);
    if (it == m_sessions.end() || it->second.expires <= now)
        return std::nullopt;
    return it->second.installId;
}

void CSessionTable::Forget(const std::string& installId)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_sessions, [&](const auto& item) { return item.second.installId == installId; });
}

void CSessionTable::Clear()
{
    std::lock_guard lock(m_mutex);
    m_sessions.clear();
}

} // namespace vesk::service
