#pragma once

#include "VeskExport.h"

namespace vesk::win
{

// The readable description of an HTTP status code that a failed request
// reports to the user.
class VESK_EXPORT CHttpStatusText
{
public:
    // Every code without a description of its own gives the general
    // "Unable to communicate" text.
    static const char* Get(long code);

    CHttpStatusText() = delete;
};

} // namespace vesk::win
