#pragma once

#include "alert-service/CHeadlineEntry.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::service
{

// A catalogue text that cannot be read; the message names origin and line.
class CCatalogueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads the catalogue text format (described in the README next to it):
// one "[id]" section per headline with "key = value" lines, "#" comments,
// and indented lines continuing the value above.
class CCatalogueReader
{
public:
    static std::vector<CHeadlineEntry> Read(std::string_view text, std::string_view origin);
    static std::vector<CHeadlineEntry> ReadFile(const std::string& path);

    // A number of seconds with an optional sign and one unit suffix
    // (s, m, h or d); false when the text is not one.
    static bool ParseDuration(std::string_view text, long long& seconds);
};

} // namespace vesk::service
