#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// A URL text cut into the parts the request addresses are made of.
struct SURLParts
{
    std::string protocol; // lower case; "http" when the text names none
    std::string domain;   // host and port, up to the first "/" after them
    std::string resource; // after that "/", up to "?"
    std::string query;    // from "?" on; empty when nothing follows it
};

// Splits a URL (backslashes read as "/"). Nothing is escaped or checked
// beyond this: throws CVeskException, logged under
// CInternetAddress::SetURL, for an empty URL or a missing host. The
// configuration uses it to refuse unusable service URLs at start.
VESK_EXPORT SURLParts SplitURL(const std::string& url);

} // namespace vesk::common
