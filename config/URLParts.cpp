#include "config/URLParts.h"

#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"

#include <algorithm>
#include <cctype>

namespace vesk::common
{
namespace
{
[[noreturn]] void Fail(const CVeskException& e)
{
    CVeskLogger("vesk::common::CInternetAddress::SetURL", SeverityError).LogEvent(e);
    throw e;
}
} // namespace

SURLParts SplitURL(const std::string& url)
{
    if (url.empty())
        Fail(CVeskException("Invalid attempt to create CInternetAddress object with an empty URL"));

    std::string text = url;
    std::replace(text.begin(), text.end(), '\\', '/');

    SURLParts parts;
    std::size_t hostStart = 0;
    const std::size_t scheme = text.find("://");
    if (scheme == std::string::npos)
    {
        parts.protocol = "http";
    }
    else
    {
        parts.protocol = text.substr(0, scheme);
        for (char& c : parts.protocol)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        hostStart = scheme + 3;
    }

    std::size_t slash = text.find('/', hostStart);
    if (slash == std::string::npos)
        slash = text.size();
    if (hostStart >= slash)
        Fail(CVeskException("Unable to create CInternetAddress object with an invalid URL: "
                            "missing domain: \"%s\"",
                            text.c_str()));
    parts.domain = text.substr(hostStart, slash - hostStart);

    const std::size_t r = slash + 1;
    std::size_t q = r;
    if (r < text.size())
    {
        q = std::min(text.find('?', r), text.size());
        parts.resource = text.substr(r, q - r);
    }
    if (q + 1 < text.size())
        parts.query = text.substr(q);
    return parts;
}

} // namespace vesk::common
