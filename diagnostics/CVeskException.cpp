#include "diagnostics/CVeskException.h"

#include "diagnostics/StringFormat.h"

#include <cstdarg>
#include <utility>

namespace vesk::common
{

CVeskException::CVeskException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_message = FormatStringV(format, args);
    va_end(args);
}

CVeskException::CVeskException(const std::string& message) : m_message(message) {}

CVeskException::CVeskException(const CVeskException& other)
    : std::exception(other), m_message(other.m_message)
{
}

CVeskException& CVeskException::operator=(const CVeskException& other)
{
    CVeskException copy(other);
    swap(copy);
    return *this;
}

CVeskException::~CVeskException() = default;

void CVeskException::swap(CVeskException& other) noexcept
{
    std::exception& mine = *this;
    std::exception& theirs = other;
    std::swap(mine, theirs);
    m_message.swap(other.m_message);
}

const char* CVeskException::what() const noexcept
{
    return m_message.c_str();
}

} // namespace vesk::common
