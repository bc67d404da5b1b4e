#include "protocol/win/CWinSDKErrorMessage.h"

#include <cerrno>
#include <cstring>
#include <curl/curl.h>

namespace vesk::win
{
namespace
{
std::string SystemText(int code)
{
    char buffer[256] = {};
    // GNU strerror_r: returns the text, which need not be in the buffer.
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    return text != nullptr ? text : "";
}
} // namespace

CWinSDKErrorMessage::CWinSDKErrorMessage() : CWinSDKErrorMessage(static_cast<std::uint32_t>(errno))
{
}

CWinSDKErrorMessage::CWinSDKErrorMessage(std::uint32_t code, Source source)
{
    if (source == Source::Transport)
        m_text = ::curl_easy_strerror(static_cast<CURLcode>(code));
    else
        m_text = SystemText(static_cast<int>(code));
}

} // namespace vesk::win
