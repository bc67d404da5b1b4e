#pragma once

#include "VeskExport.h"

#include <exception>
#include <string>

namespace vesk::common
{

// The library's one exception type: a readable message and nothing else.
class VESK_EXPORT CVeskException : public std::exception
{
public:
    explicit CVeskException(const char* format, ...) __attribute__((format(printf, 2, 3)));
    explicit CVeskException(const std::string& message);
    CVeskException(const CVeskException& other);
    CVeskException& operator=(const CVeskException& other);
    ~CVeskException() override;

    void swap(CVeskException& other) noexcept;
    const char* what() const noexcept override;

private:
    std::string m_message;
};

} // namespace vesk::common
