#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::service
{

// An ordered list of key=value pairs as they travel in a query string or a
// form body. Keys may repeat; lookups find the first one.
class CFormData
{
public:
    using Pair = std::pair<std::string, std::string>;

    // Splits text at every "&" and each piece at its first "=" (a piece
    // without "=" is a key with an empty value; empty pieces are dropped).
    // With decode, "+" and %XX escapes are undone as a browser writes them;
    // without, keys and values are taken exactly as sent.
    static CFormData Parse(std::string_view text, bool decode);

    static std::string Decode(std::string_view text);
    // Escapes everything but letters, digits and "-._~".
    static std::string Encode(std::string_view text);

    void Add(std::string key, std::string value);
    bool Has(std::string_view key) const;
    // The first value of key, or "" when it is absent.
    std::string Get(std::string_view key) const;

    const std::vector<Pair>& Pairs() const { return m_pairs; }
    std::vector<std::string> Keys() const;
    bool Empty() const { return m_pairs.empty(); }

    // key=value pieces joined by "&", values escaped with Encode.
    std::string ToEncodedString() const;

private:
    std::vector<Pair> m_pairs;
};

} // namespace vesk::service
