#pragma once

#include "VeskExport.h"
#include "diagnostics/CTemporaryFile.h"
#include "protocol/CServiceAgentBase.h"

#include <string>

namespace vesk::common
{

// The transfer agent of the request messages. Each response goes into a
// file of its own next to the configured messages file ("systray.xml"
// gives "systray-<unique>.xml"), created owner-only, so that exchanges that
// run at the same time never share a file. The agent remembers the file it
// made until the caller takes it over or has it removed, and holds it locked
// (CTemporaryFile) as long as the agent lives, so that the sweep of crash
// leftovers at start never takes it for one.
class VESK_EXPORT CMessageServiceAgent : public CServiceAgentBase
{
public:
    CMessageServiceAgent();
    ~CMessageServiceAgent() override;

    CMessageServiceAgent(const CMessageServiceAgent&) = delete;
    CMessageServiceAgent& operator=(const CMessageServiceAgent&) = delete;

    // Creates the file; the resource plays no part. Empty when no file could
    // be made (logged).
    std::string BuildFilename(const char* resource) override;

    // Removes the file made last, if any.
    void RemoveBuiltFile();
    // Hands the file made last to the caller, who removes it (before the
    // agent ends: the lock stays with the agent).
    std::string ReleaseBuiltFile();

    // "dir/name.ext" gives the mkstemps pattern "dir/name-XXXXXX.ext" and the
    // length of its suffix.
    static std::string MakeUniquePattern(const std::string& messagesFilename,
                                         std::size_t& suffixLength);

private:
    std::string m_builtFile;
    CTemporaryFile m_builtLock;
};

} // namespace vesk::common
