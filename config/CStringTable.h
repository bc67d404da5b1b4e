#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// The library's fixed texts by number: folder and file names, server action
// names, default web links and messages.
class VESK_EXPORT CStringTable
{
public:
    // The text with that number; the empty text for an unknown number.
    static const std::string& Get(int id);
};

} // namespace vesk::common
