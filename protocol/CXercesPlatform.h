#pragma once

#include "VeskExport.h"

namespace vesk::common
{

// Holds the XML library initialised for the life of the object. The library
// counts the calls, so objects may overlap; its counter is not thread-safe,
// so every initialisation and termination in the process is serialised here.
class VESK_EXPORT CXercesPlatform
{
public:
    CXercesPlatform();
    ~CXercesPlatform();

    CXercesPlatform(const CXercesPlatform&) = delete;
    CXercesPlatform& operator=(const CXercesPlatform&) = delete;
};

} // namespace vesk::common
