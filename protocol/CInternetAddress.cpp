#include "protocol/CInternetAddress.h"

#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vesk::common
{
namespace
{
constexpr const char* kSetURL = "vesk::common::CInternetAddress::SetURL";

bool IsHiddenKey(const std::string& key)
{
    return key == "installId" || key == "cksum";
}

[[noreturn]] void Fail(const CVeskException& e)
{
    CVeskLogger(kSetURL, SeverityError).LogEvent(e);
    throw e;
}
} // namespace

CInternetAddress::CInternetAddress(const std::string& url)
{
    SetURL(url);
}

CInternetAddress& CInternetAddress::operator=(const CInternetAddress& other)
{
    CInternetAddress copy(other);
    swap(copy);
    return *this;
}

void CInternetAddress::swap(CInternetAddress& other) noexcept
{
    m_protocol.swap(other.m_protocol);
    m_domain.swap(other.m_domain);
    m_resource.swap(other.m_resource);
    m_queryString.swap(other.m_queryString);
    m_qualifiedAddress.swap(other.m_qualifiedAddress);
    m_postData.swap(other.m_postData);
    m_headers.swap(other.m_headers);
    m_queryKeys.swap(other.m_queryKeys);
    m_queryValues.swap(other.m_queryValues);
    std::swap(m_maskPostDataValues, other.m_maskPostDataValues);
}

void CInternetAddress::SetURL(const std::string& url)
{
    if (url.empty())
        Fail(CVeskException("Invalid attempt to create CInternetAddress object with an empty URL"));

    std::string text = url;
    std::replace(text.begin(), text.end(), '\\', '/');

    CInternetAddress copy(*this);
    std::size_t hostStart = 0;
    const std::size_t scheme = text.find("://");
    if (scheme == std::string::npos)
    {
        copy.m_protocol = "http";
    }
    else
    {
        copy.m_protocol = text.substr(0, scheme);
        for (char& c : copy.m_protocol)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        hostStart = scheme + 3;
    }

    std::size_t slash = text.find('/', hostStart);
    if (slash == std::string::npos)
        slash = text.size();
    if (hostStart >= slash)
        Fail(CVeskException("Unable to create CInternetAddress object with an invalid URL: "
                            "missing domain: \"%s\"",
                            text.c_str()));
    copy.m_domain = text.substr(hostStart, slash - hostStart);

    const std::size_t r = slash + 1;
    std::size_t q = r;
    copy.m_resource.clear();
    if (r < text.size())
    {
        q = std::min(text.find('?', r), text.size());
        copy.m_resource = text.substr(r, q - r);
    }
    if (q + 1 < text.size())
        copy.m_queryString = text.substr(q);
    else
        copy.m_queryString.clear();
    copy.m_qualifiedAddress.clear();
    swap(copy);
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
