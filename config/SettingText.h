#pragma once

#include "VeskExport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::common
{

// How the texts of the INI files read as values, and how values are written.

// The text without leading and trailing blanks, tabs, carriage returns and
// line feeds.
VESK_EXPORT std::string Trimmed(const std::string& text);
// True when text equals word, letter case aside.
VESK_EXPORT bool EqualsNoCase(const std::string& text, const char* word);
// Leading decimal digits (after blanks, with a sign) as an int, clamped to
// its range; 0 when there are none.
VESK_EXPORT int LeadingInteger(const std::string& text);
// A whole positive decimal number, blanks around it allowed; 0 otherwise.
VESK_EXPORT std::uint64_t PositiveNumber(const std::string& text);

// Whether a deciphered value is text a user could have typed: valid UTF-8
// without control characters (a tab aside). What a wrong key or a damaged
// stored value deciphers to fails this all but always.
VESK_EXPORT bool IsPlainText(std::string_view text);
// Whether text has the form the service issues its tokens in: printable
// ASCII without blanks; an installation ID has exactly 16 of them.
VESK_EXPORT bool IsIssuedToken(std::string_view text);
VESK_EXPORT bool IsInstallationIDForm(std::string_view text);

} // namespace vesk::common
