#pragma once

#include "VeskExport.h"

#include <cstdarg>
#include <string>

namespace vesk::common
{

// printf-style formatting into a string of any length: the text is measured
// first, so nothing is ever cut.
VESK_EXPORT std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
VESK_EXPORT std::string FormatStringV(const char* format, va_list args)
    __attribute__((format(printf, 1, 0)));

} // namespace vesk::common
