#include "alert-service/CFaultInjector.h"

namespace vesk::service
{

int CFaultInjector::Add(CFault fault)
{
    std::lock_guard lock(m_mutex);
    const int id = m_nextId++;
    m_faults.emplace_back(id, std::move(fault));
    return id;
}

void CFaultInjector::Clear()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<CFault> CFaultInjector::Take(const std::string& action)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it)
    {
        if (!it->second.Matches(action))
            continue;
        CFault taken = it->second;
        if (it->second.times > 0 && --it->second.times == 0)
            m_faults.erase(it);
        return taken;
    }
    return std::nullopt;
}

std::vector<std::pair<int, CFault>> CFaultInjector::Active() const
{
    std::lock_guard lock(m_mutex);
    return m_faults;
}

} // namespace vesk::service
