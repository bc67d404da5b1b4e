#pragma once

#include "alert-service/CFormData.h"

#include <string>
#include <string_view>

namespace vesk::service
{

enum class EFaultMode
{
    Maintenance,    // the exchange's own answer with status 1
    StatusValue,    // the exchange's own answer with another status
    HttpStatus,     // an HTTP status other than 200
    Redirect,       // a redirect with a Location header
    SlowBody,       // the normal body, trickled
    StalledBody,    // headers, then nothing for a while, then the body
    TruncatedBody,  // less body than Content-Length announces, then close
    MalformedXml,   // the normal body without the root's end tag
    WrongRoot,      // the normal body under another root element
    EmptyBody,      // 200 with an empty body
    PaddedBody,     // the normal body grown by blanks inside its root
    DeepNesting,    // elements nested inside each other inside the root
    ManyAttributes, // one element with a great many attributes inside the root
    ManyHeadlines,  // the normal body with generated headlines added
};

// One injected fault, written as key=value pairs joined by "&":
// mode (required), action (only requests with that action; default every
// request), times (answers it gives before it is used up; default until
// reset) and the mode's own settings (see the README).
struct CFault
{
    EFaultMode mode = EFaultMode::Maintenance;
    std::string action;
    int times = 0; // 0: until reset
    int code = 0;  // HttpStatus (default 500), Redirect (default 302)
    std::string location;
    int value = 1;                           // StatusValue
    size_t chunk = 16;                       // SlowBody: bytes per piece
    int intervalMs = 200;                    // SlowBody: pause between pieces
    int stallMs = 30'000;                    // StalledBody
    long long bytes = -1;                    // TruncatedBody: body bytes sent; -1 = half
    std::string root = "unexpectedResponse"; // WrongRoot
    // PaddedBody: bytes; DeepNesting: levels; ManyAttributes, ManyHeadlines:
    // how many.
    long long count = 1000;
    long long textBytes = 64; // ManyHeadlines: length of each activation text

    // Throws std::invalid_argument with a readable message.
    static CFault Parse(const CFormData& spec);
    static CFault Parse(std::string_view spec);

    static std::string_view ModeName(EFaultMode mode);

    bool Matches(const std::string& requestAction) const;
    // The fault written back as key=value pairs.
    std::string Describe() const;
};

} // namespace vesk::service
