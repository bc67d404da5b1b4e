#pragma once

#include "VeskExport.h"

#include <cstdint>
#include <string>

namespace vesk::win
{

// The readable text of an error code: a system error number (errno) or a
// code of the HTTP client library.
class VESK_EXPORT CWinSDKErrorMessage
{
public:
    enum class Source
    {
        System,
        Transport,
    };

    // The text of the calling thread's current errno.
    CWinSDKErrorMessage();
    explicit CWinSDKErrorMessage(std::uint32_t code, Source source = Source::System);

    // The text; null when there is none.
    operator const char*() const { return m_text.empty() ? nullptr : m_text.c_str(); }
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

} // namespace vesk::win
