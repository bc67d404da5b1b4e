#include "alert-service/CFormData.h"

#include <algorithm>

namespace vesk::service
{
namespace
{
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

CFormData CFormData::Parse(std::string_view text, bool decode)
{
    CFormData data;
    while (!text.empty())
    {
        const size_t amp = text.find('&');
        const std::string_view piece = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (piece.empty())
            continue;
        const size_t eq = piece.find('=');
        std::string_view key = piece.substr(0, eq);
        std::string_view value =
            eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
        if (decode)
            data.Add(Decode(key), Decode(value));
        else
            data.Add(std::string(key), std::string(value));
    }
    return data;
}

std::string CFormData::Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+')
        {
            out += ' ';
            continue;
        }
        if (c == '%' && i + 2 < text.size())
        {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string CFormData::Encode(std::string_view text)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : text)
    {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_' || u == '~';
        if (plain)
        {
            out += c;
            continue;
        }
        out += '%';
        out += digits[u >> 4];
        out += digits[u & 0x0F];
    }
    return out;
}

void CFormData::Add(std::string key, std::string value)
{
    m_pairs.emplace_back(std::move(key), std::move(value));
}

bool CFormData::Has(std::string_view key) const
{
    return std::any_of(m_pairs.begin(), m_pairs.end(),
                       [key](const Pair& pair) { return pair.first == key; });
}

std::string CFormData::Get(std::string_view key) const
{
    for (const Pair& pair : m_pairs)
    {
        if (pair.first == key)
            return pair.second;
    }
    return {};
}

std::vector<std::string> CFormData::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_pairs.size());
    for (const Pair& pair : m_pairs)
        keys.push_back(pair.first);
    return keys;
}

std::string CFormData::ToEncodedString() const
{
    std::string out;
    for (const Pair& pair : m_pairs)
    {
        if (!out.empty())
            out += '&';
        out += Encode(pair.first) + "=" + Encode(pair.second);
    }
    return out;
}

} // namespace vesk::service
