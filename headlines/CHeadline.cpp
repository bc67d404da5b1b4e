#include "headlines/CHeadline.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace vesk::common
{
namespace
{
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view text, const char* lowerCaseWord)
{
    std::size_t i = 0;
    for (; i < text.size(); ++i)
    {
        if (lowerCaseWord[i] == '\0' || AsciiLower(text[i]) != lowerCaseWord[i])
            return false;
    }
    return lowerCaseWord[i] == '\0';
}

// Reads a feature flag into flag (false unless accepted as true).
bool ParseFlag(std::string_view text, bool& flag)
{
    flag = false;
    if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "y"))
    {
        flag = true;
        return true;
    }
    return EqualsIgnoringCase(text, "false") || EqualsIgnoringCase(text, "n");
}

// Replaces the seconds of value with those of the text; keeps the
// milliseconds, and the whole value when the text is not a date-time.
bool ParseSeconds(std::string_view text, CVeskTime& value)
{
    CVeskTime parsed = value;
    if (!parsed.Parse(text))
        return false;
    value.Seconds = parsed.Seconds;
    return true;
}

// The text as a signed decimal number the way atoi reads it (leading blanks
// and a sign allowed, stops at the first non-digit, 0 without digits);
// values beyond the range of int are held at its ends.
long ReadOffsetSeconds(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return std::clamp<long>(value, INT_MIN, INT_MAX);
}

CVeskTime NowPlus(const std::string& offsetSeconds)
{
    return CVeskTime::Now().AddSeconds(ReadOffsetSeconds(offsetSeconds));
}

const char* FlagAsText(bool flag)
{
    return flag ? "TRUE" : "FALSE";
}
} // namespace

CHeadline::CHeadline() = default;

CHeadline::CHeadline(const CHeadline& other) = default;

CHeadline& CHeadline::operator=(const CHeadline& other) = default;

CHeadline::CHeadline(CHeadline&& other) noexcept = default;

CHeadline& CHeadline::operator=(CHeadline&& other) noexcept = default;

CHeadline::~CHeadline() = default;

void CHeadline::swap(CHeadline& other) noexcept
{
    using std::swap;
    swap(m_id, other.m_id);
    swap(m_type, other.m_type);
    swap(m_priority, other.m_priority);
    swap(m_activationText, other.m_activationText);
    swap(m_activationUrl, other.m_activationUrl);
    swap(m_featureWhenActive, other.m_featureWhenActive);
    swap(m_activationNewDateTime, other.m_activationNewDateTime);
    swap(m_activationOldDateTime, other.m_activationOldDateTime);
    swap(m_expirationText, other.m_expirationText);
    swap(m_expirationUrl, other.m_expirationUrl);
    swap(m_featureWhenExpired, other.m_featureWhenExpired);
    swap(m_expirationDateTime, other.m_expirationDateTime);
    swap(m_deactivationDateTime, other.m_deactivationDateTime);
    swap(m_displayable, other.m_displayable);
    swap(m_new, other.m_new);
    swap(m_featured, other.m_featured);
    swap(m_shown, other.m_shown);
}

std::string_view CHeadline::GetDisplayText() const
{
    return m_shown == EShown::Activation   ? std::string_view(m_activationText)
           : m_shown == EShown::Expiration ? std::string_view(m_expirationText)
                                           : std::string_view();
}

std::string_view CHeadline::GetDisplayUrl() const
{
    return m_shown == EShown::Activation   ? std::string_view(m_activationUrl)
           : m_shown == EShown::Expiration ? std::string_view(m_expirationUrl)
                                           : std::string_view();
}

std::string CHeadline::GetPriorityAsText() const
{
    return std::to_string(m_priority);
}

std::string CHeadline::GetActivationFeaturedFlagAsText() const
{
    return FlagAsText(m_featureWhenActive);
}

std::string CHeadline::GetExpirationFeaturedFlagAsText() const
{
    return FlagAsText(m_featureWhenExpired);
}

std::string CHeadline::GetActivationNewDateTimeAsText() const
{
    return m_activationNewDateTime.AsText();
}

std::string CHeadline::GetActivationOldDateTimeAsText() const
{
    return m_activationOldDateTime.AsText();
}

std::string CHeadline::GetExpirationDateTimeAsText() const
{
    return m_expirationDateTime.AsText();
}

std::string CHeadline::GetDeactivationDateTimeAsText() const
{
    return m_deactivationDateTime.AsText();
}

bool CHeadline::SetID(std::string_view id)
{
    if (id.empty())
        return false;
    m_id = id;
    return true;
}

bool CHeadline::SetType(std::string_view type)
{
    m_type.clear();
    static const char* const kTypes[] = {"offer", "reminder", "prompt", "info"};
    for (const char* known : kTypes)
    {
        if (EqualsIgnoringCase(type, known))
        {
            m_type = type;
            return true;
        }
    }
    return false;
}

bool CHeadline::SetPriority(std::string_view priority)
{
    m_priority = 0;
    if (priority.size() != 1 || priority[0] < '1' || priority[0] > '5')
        return false;
    m_priority = priority[0] - '0';
    return true;
}

bool CHeadline::SetActivationText(std::string_view text)
{
    m_activationText = text;
    return true;
}

bool CHeadline::SetActivationUrl(std::string_view url)
{
    m_activationUrl = url;
    return true;
}

bool CHeadline::SetActiveFeature(std::string_view flag)
{
    return ParseFlag(flag, m_featureWhenActive);
}

bool CHeadline::SetActivationNewDateTime(std::string_view dateTime)
{
    return ParseSeconds(dateTime, m_activationNewDateTime);
}

bool CHeadline::SetActivationOldDateTime(std::string_view dateTime)
{
    return ParseSeconds(dateTime, m_activationOldDateTime);
}

bool CHeadline::SetExpirationText(std::string_view text)
{
    m_expirationText = text;
    return true;
}

bool CHeadline::SetExpirationUrl(std::string_view url)
{
    m_expirationUrl = url;
    return true;
}

bool CHeadline::SetExpiredFeature(std::string_view flag)
{
    return ParseFlag(flag, m_featureWhenExpired);
}

bool CHeadline::SetExpirationDateTime(std::string_view dateTime)
{
    return ParseSeconds(dateTime, m_expirationDateTime);
}

bool CHeadline::SetDeactivationDateTime(std::string_view dateTime)
{
    return ParseSeconds(dateTime, m_deactivationDateTime);
}

void CHeadline::SetActivationNewDateTimeNow(const std::string& offsetSeconds)
{
    m_activationNewDateTime = NowPlus(offsetSeconds);
}

void CHeadline::SetActivationOldDateTimeNow(const std::string& offsetSeconds)
{
    m_activationOldDateTime = NowPlus(offsetSeconds);
}

void CHeadline::SetExpirationDateTimeNow(const std::string& offsetSeconds)
{
    m_expirationDateTime = NowPlus(offsetSeconds);
}

void CHeadline::SetDeactivationDateTimeNow(const std::string& offsetSeconds)
{
    m_deactivationDateTime = NowPlus(offsetSeconds);
}

void CHeadline::SetCurrentState()
{
    const CVeskTime now = CVeskTime::Now();
    if (now < m_activationNewDateTime || now >= m_deactivationDateTime)
    {
        m_displayable = false;
        m_new = false;
        m_featured = false;
        m_shown = EShown::None;
        return;
    }
    // Still new, or active: a headline is new until ActivationOld even when
    // that lies beyond its expiration.
    const bool isNew = now < m_activationOldDateTime;
    if (isNew || now < m_expirationDateTime)
    {
        m_displayable = true;
        m_new = isNew;
        m_featured = m_featureWhenActive;
        m_shown = EShown::Activation;
        return;
    }
    m_displayable = !m_expirationText.empty();
    m_new = false;
    m_featured = m_featureWhenExpired;
    m_shown = EShown::Expiration;
}

bool CHeadline::DisplaysAs(const CHeadline* other) const
{
    return m_featured == other->m_featured && m_new == other->m_new &&
           GetDisplayUrl() == other->GetDisplayUrl() && GetDisplayText() == other->GetDisplayText();
}

} // namespace vesk::common
