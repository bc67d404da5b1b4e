#pragma once

#include "VeskExport.h"
#include "diagnostics/CVeskTime.h"

#include <string>
#include <string_view>

namespace vesk::common
{

// One headline: the thirteen attributes the service sends, and the state
// derived from the clock by SetCurrentState() (whether it is shown, whether
// it counts as new or featured, and which text and link it shows).
//
// The setters take the service's (or the headline file's) text and return
// false for a value they do not accept.
class VESK_EXPORT CHeadline
{
public:
    CHeadline();
    CHeadline(const CHeadline& other);
    CHeadline& operator=(const CHeadline& other);
    CHeadline(CHeadline&& other) noexcept;
    CHeadline& operator=(CHeadline&& other) noexcept;
    virtual ~CHeadline();

    void swap(CHeadline& other) noexcept;

    const std::string& GetID() const { return m_id; }
    std::string GetType() const { return m_type; }
    int GetPriority() const { return m_priority; }
    std::string GetActivationText() const { return m_activationText; }
    std::string GetActivationUrl() const { return m_activationUrl; }
    bool IsFeatureWhenActive() const { return m_featureWhenActive; }
    CVeskTime GetActivationNewDateTime() const { return m_activationNewDateTime; }
    CVeskTime GetActivationOldDateTime() const { return m_activationOldDateTime; }
    std::string GetExpirationText() const { return m_expirationText; }
    std::string GetExpirationUrl() const { return m_expirationUrl; }
    bool IsFeatureWhenExpired() const { return m_featureWhenExpired; }
    CVeskTime GetExpirationDateTime() const { return m_expirationDateTime; }
    CVeskTime GetDeactivationDateTime() const { return m_deactivationDateTime; }

    bool IsDisplayable() const { return m_displayable; }
    bool IsNew() const { return m_new; }
    bool IsFeatured() const { return m_featured; }
    // The text and link of the part SetCurrentState() chose ("" for none);
    // valid until the headline changes or goes.
    std::string_view GetDisplayText() const;
    std::string_view GetDisplayUrl() const;

    // The texts the headline files store.
    std::string GetPriorityAsText() const;
    std::string GetActivationFeaturedFlagAsText() const;
    std::string GetExpirationFeaturedFlagAsText() const;
    // Date-time texts end with the NUL character that CVeskTime::AsText adds.
    std::string GetActivationNewDateTimeAsText() const;
    std::string GetActivationOldDateTimeAsText() const;
    std::string GetExpirationDateTimeAsText() const;
    std::string GetDeactivationDateTimeAsText() const;

    // Any non-empty text; a rejected ID keeps the previous one.
    bool SetID(std::string_view id);
    // "offer", "reminder", "prompt" or "info" in any letter case, kept as
    // given; anything else leaves the type empty.
    bool SetType(std::string_view type);
    // Exactly "1" to "5"; anything else leaves 0.
    bool SetPriority(std::string_view priority);
    bool SetActivationText(std::string_view text);
    bool SetActivationUrl(std::string_view url);
    // "TRUE"/"Y" or "FALSE"/"N" in any letter case; anything else leaves false.
    bool SetActiveFeature(std::string_view flag);
    // "month/day/year h:mm:ss AM|PM"; a rejected text keeps the previous
    // value, an accepted one keeps the milliseconds.
    bool SetActivationNewDateTime(std::string_view dateTime);
    bool SetActivationOldDateTime(std::string_view dateTime);
    bool SetExpirationText(std::string_view text);
    bool SetExpirationUrl(std::string_view url);
    bool SetExpiredFeature(std::string_view flag);
    bool SetExpirationDateTime(std::string_view dateTime);
    bool SetDeactivationDateTime(std::string_view dateTime);

    // Now plus the text read as a signed number of seconds ("-60" is a
    // minute ago; text without a number is 0). The text is read as a C
    // string, hence a std::string.
    void SetActivationNewDateTimeNow(const std::string& offsetSeconds);
    void SetActivationOldDateTimeNow(const std::string& offsetSeconds);
    void SetExpirationDateTimeNow(const std::string& offsetSeconds);
    void SetDeactivationDateTimeNow(const std::string& offsetSeconds);

    // Recomputes the derived state from the clock: hidden before its
    // activation and from its deactivation on; new until ActivationOld;
    // showing the activation text until Expiration, then the expiration text
    // (hidden when there is none).
    void SetCurrentState();

    // True when both would look the same on the page: featured, new, display
    // URL and display text are equal.
    bool DisplaysAs(const CHeadline* other) const;

private:
    std::string m_id;
    std::string m_type;
    int m_priority = 0;
    std::string m_activationText;
    std::string m_activationUrl;
    bool m_featureWhenActive = false;
    CVeskTime m_activationNewDateTime;
    CVeskTime m_activationOldDateTime;
    std::string m_expirationText;
    std::string m_expirationUrl;
    bool m_featureWhenExpired = false;
    CVeskTime m_expirationDateTime;
    CVeskTime m_deactivationDateTime;

    bool m_displayable = false;
    bool m_new = false;
    bool m_featured = false;
    // Which text and link SetCurrentState() chose.
    enum class EShown : unsigned char
    {
        None,
        Activation,
        Expiration,
    };
    EShown m_shown = EShown::None;
};

} // namespace vesk::common
