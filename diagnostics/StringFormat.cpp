#include "diagnostics/StringFormat.h"

#include <cstdio>

namespace vesk::common
{

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    return text;
}

std::string FormatStringV(const char* format, va_list args)
{
    if (format == nullptr)
        return std::string();
    va_list measure;
    va_copy(measure, args);
    const int count = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (count <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(count) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(count));
    return text;
}

} // namespace vesk::common
