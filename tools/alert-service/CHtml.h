#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vesk::service
{

// The look shared by every page the service serves: one self-contained
// document (inline style sheet, no external resources) with a banner and a
// content card that fits the client's small headline window.
class CHtml
{
public:
    static std::string Escape(std::string_view text);
    // A whole page; body is HTML placed in the card under the banner.
    static std::string Page(std::string_view title, std::string_view subtitle,
                            std::string_view body);
    // A list of messages in the error box, or "" when there are none.
    static std::string ErrorBox(std::span<const std::string> messages);
};

} // namespace vesk::service
