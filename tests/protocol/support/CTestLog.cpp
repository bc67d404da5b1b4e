#include "protocol/support/CTestLog.h"

#include "diagnostics/CVeskLogFile.h"
#include "diagnostics/LogPath.h"
#include "support/CTestEnvironment.h"

#include <cstdio>

namespace vesk::test
{

void CTestLog::Clear()
{
    const std::string log = vesk::common::CurrentLogFilename();
    for (int n = 1; n <= 5; ++n)
        std::remove(vesk::common::CVeskLogFile::BuildArchiveFilename(log, n).c_str());
    std::remove(log.c_str());
}

std::string CTestLog::Text()
{
    const std::string log = vesk::common::CurrentLogFilename();
    std::string text;
    for (int n = 5; n >= 1; --n)
        text +=
            CTestEnvironment::ReadFile(vesk::common::CVeskLogFile::BuildArchiveFilename(log, n));
    return text + CTestEnvironment::ReadFile(log);
}

} // namespace vesk::test
