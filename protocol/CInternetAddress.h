#pragma once

#include "VeskExport.h"

#include <string>
#include <vector>

namespace vesk::common
{

// One HTTP request target: protocol, host, path, query pairs, form body and
// extra headers, and its text as one URL. Nothing is escaped: keys and
// values are joined as they are.
class VESK_EXPORT CInternetAddress
{
public:
    CInternetAddress() = default;
    explicit CInternetAddress(const std::string& url);

    // Throws CVeskException (logged) for an empty URL or a missing host and
    // then leaves the address as it was; see SplitURL.
    void SetURL(const std::string& url);

    const std::string& GetProtocol() const { return m_protocol; }
    const std::string& GetDomain() const { return m_domain; }
    const std::string& GetResource() const { return m_resource; }
    const std::string& GetPostData() const { return m_postData; }
    std::string GetHeaders() { return m_headers; }
    bool HasPostData() const { return !m_postData.empty(); }
    bool HasQueryString() const { return !m_queryKeys.empty(); }
    const std::string& GetQueryString() const;
    const std::string& GetQualifiedAddress() const;
    // The URL with the query pairs and the post data, without the
    // installation identifier and the checksum. With masking on, post data
    // values are written as "***" (the keys stay).
    std::string GetQualifiedAddressForLogging();
    // For bodies that carry the user's own data, such as a filled-in form.
    void SetMaskPostDataValuesForLogging(bool mask) { m_maskPostDataValues = mask; }

    void SetResource(const std::string& resource);
    void SetHeaders(std::string headers);
    void SetPostData(const std::string& postData);
    void AppendPostData(const std::string& piece);
    void AddPostDataKeyValuePair(const std::string& key, const std::string& value);
    // The first value given for a key stays.
    void AddQueryStringKeyValuePair(const std::string& key, const std::string& value);

private:
    std::string m_protocol;
    std::string m_domain;
    std::string m_resource;
    mutable std::string m_queryString;
    mutable std::string m_qualifiedAddress;
    std::string m_postData;
    std::string m_headers;
    std::vector<std::string> m_queryKeys;
    std::vector<std::string> m_queryValues;
    bool m_maskPostDataValues = false;
};

} // namespace vesk::common
