#include "protocol/CInternetAddress.h"

#include "config/URLParts.h"

#include <algorithm>
#include <utility>

namespace vesk::common
{
namespace
{
bool IsHiddenKey(const std::string& key)
{
    return key == "installId" || key == "cksum";
}
} // namespace

CInternetAddress::CInternetAddress(const std::string& url)
{
    SetURL(url);
}

void CInternetAddress::SetURL(const std::string& url)
{
    SURLParts parts = SplitURL(url);
    m_protocol = std::move(parts.protocol);
    m_domain = std::move(parts.domain);
    m_resource = std::move(parts.resource);
    m_queryString = std::move(parts.query);
    m_qualifiedAddress.clear();
}

const std::string& CInternetAddress::GetQueryString() const
{
    if (!m_queryString.empty() || m_queryKeys.empty())
        return m_queryString;
    std::string query;
    for (std::size_t i = 0; i < m_queryKeys.size(); ++i)
        query += (i == 0 ? "?" : "&") + m_queryKeys[i] + "=" + m_queryValues[i];
    m_queryString = std::move(query);
    return m_queryString;
}

const std::string& CInternetAddress::GetQualifiedAddress() const
{
    if (!m_qualifiedAddress.empty())
        return m_qualifiedAddress;
    std::string address = m_protocol + "://" + m_domain;
    if (!m_resource.empty())
        address += "/" + m_resource;
    address += GetQueryString();
    m_qualifiedAddress = std::move(address);
    return m_qualifiedAddress;
}

std::string CInternetAddress::GetQualifiedAddressForLogging()
{
    std::string address = m_protocol + "://" + m_domain;
    if (!m_resource.empty())
        address += "/" + m_resource;

    bool first = true;
    auto append = [&](const std::string& piece)
    {
        address += (first ? "?" : "&") + piece;
        first = false;
    };
    for (std::size_t i = 0; i < m_queryKeys.size(); ++i)
    {
        if (!IsHiddenKey(m_queryKeys[i]))
            append(m_queryKeys[i] + "=" + m_queryValues[i]);
    }

    std::size_t start = 0;
    while (!m_postData.empty() && start <= m_postData.size())
    {
        const std::size_t end = std::min(m_postData.find('&', start), m_postData.size());
        const std::string piece = m_postData.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        if (equals != std::string::npos && !IsHiddenKey(piece.substr(0, equals)))
            append(m_maskPostDataValues ? piece.substr(0, equals + 1) + "***" : piece);
        start = end + 1;
    }
    return address;
}

void CInternetAddress::SetResource(const std::string& resource)
{
    m_resource = resource;
}

void CInternetAddress::SetHeaders(std::string headers)
{
    m_headers = std::move(headers);
}

void CInternetAddress::SetPostData(const std::string& postData)
{
    m_postData = postData;
}

void CInternetAddress::AppendPostData(const std::string& piece)
{
    if (m_postData.empty())
        m_postData = piece;
    else
        m_postData += "&" + piece;
}

void CInternetAddress::AddPostDataKeyValuePair(const std::string& key, const std::string& value)
{
    AppendPostData(key + "=" + value);
}

void CInternetAddress::AddQueryStringKeyValuePair(const std::string& key, const std::string& value)
{
    if (std::find(m_queryKeys.begin(), m_queryKeys.end(), key) != m_queryKeys.end())
        return;
    std::vector<std::string> keys = m_queryKeys;
    std::vector<std::string> values = m_queryValues;
    keys.push_back(key);
    values.push_back(value);
    m_queryKeys.swap(keys);
    m_queryValues.swap(values);
    m_queryString.clear();
    m_qualifiedAddress.clear();
}

} // namespace vesk::common
