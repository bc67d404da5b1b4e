#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

class CInternetAddress;

// Moves one request to the server and its response body into a local file.
// A concrete agent decides the file name.
class VESK_EXPORT CServiceAgentBase
{
public:
    // binary: the body is transferred without any conversion. The transport
    // never converts, so the flag is only kept for IsBinary().
    explicit CServiceAgentBase(bool binary);
    CServiceAgentBase(const CServiceAgentBase&) = default;
    CServiceAgentBase& operator=(const CServiceAgentBase&) = default;
    virtual ~CServiceAgentBase();

    // The file that receives the body of a response for the resource; asked
    // only when the body is not empty. An empty name fails the transfer.
    virtual std::string BuildFilename(const char* resource) = 0;

    // Sends the request (POST with the address's headers and post data, or
    // GET with neither; HTTPS when secure) through the configured proxy, or
    // the environment's when none is configured, and streams the body into
    // the file named by BuildFilename(). Returns that name, or "" when the
    // body was empty (then no file is made). Throws CVeskException on every
    // failure (status other than 200, connection, certificate, time-out,
    // cancellation, file, a body past the cap or a transfer past the
    // deadline of CResponseLimits); a partly written file is removed first.
    std::string Retrieve(CInternetAddress& address, bool post, bool secure);

    bool IsBinary() const { return m_binary; }

private:
    bool m_binary;
};

} // namespace vesk::common
