#include "alert-service/CRequestLog.h"

namespace vesk::service
{
namespace
{
std::string Pairs(const CFormData& data, bool withValues)
{
    std::string out;
    for (const auto& [key, value] : data.Pairs())
    {
        if (!out.empty())
            out += '&';
        out += key;
        if (withValues)
            out += "=" + value;
    }
    return out;
}

} // namespace

void CRequestLog::Add(const CServiceRequest& request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    while (m_requests.size() > kCapacity)
        m_requests.pop_front();
}

void CRequestLog::Clear()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

size_t CRequestLog::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

std::string CRequestLog::Render(bool withValues, size_t limit) const
{
    std::lock_guard lock(m_mutex);
    const size_t skip = m_requests.size() > limit ? m_requests.size() - limit : 0;
    std::string out;
    for (size_t i = skip; i < m_requests.size(); ++i)
    {
        const CServiceRequest& r = m_requests[i];
        out += r.method + "\t" + r.path + "\t" +
               Pairs(CFormData::Parse(r.rawQuery, false), withValues) + "\t" +
               Pairs(CFormData::Parse(r.rawBody, false), withValues) + "\t" + r.contentType + "\t" +
               r.userAgent + "\n";
    }
    return out;
}

} // namespace vesk::service
