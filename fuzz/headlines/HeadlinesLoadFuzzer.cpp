// Loads arbitrary bytes as a headlines file. Whatever loads must save and
// load again to the same headlines; nothing may crash or leak.
#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "headlines/CHeadline.h"
#include "headlines/CHeadlines.h"
#include "headlines/CVeskTime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <time.h>

namespace
{
using vesk::common::CConfiguration;
using vesk::common::CHeadline;
using vesk::common::CHeadlines;
using vesk::common::CVeskTime;

// The corpus was written under this installation at this time.
constexpr const char* kInstallationID = "FUZZINSTALLATION";
constexpr const char* kChecksum = "fuzzsum123";
constexpr std::int64_t kNow = 1782000000; // 6/21/2026 0:00:00 UTC

CVeskTime FixedNow()
{
    return CVeskTime(kNow, 0);
}

void MakeSandbox()
{
    if (std::getenv("VESK_FUZZ_SANDBOX") != nullptr)
        return; // the replay driver made one
    char pattern[] = "/tmp/vesk-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        std::abort();
    ::setenv("HOME", pattern, 1);
    ::setenv("XDG_DATA_HOME", pattern, 1);
    ::setenv("VESK_PROGRAM_DIR", pattern, 1);
    std::ofstream ini(std::string(pattern) + "/Vesk.ini");
    ini << "[Configuration]\nMessage URL=https://127.0.0.1:1/svc\n"
           "Registration URL=https://127.0.0.1:1/reg\n";
}

std::string Attributes(const CHeadline& h)
{
    return h.GetID() + '|' + h.GetType() + '|' + h.GetPriorityAsText() + '|' +
           h.GetActivationText() + '|' + h.GetActivationUrl() + '|' +
           h.GetActivationFeaturedFlagAsText() + '|' + h.GetActivationNewDateTimeAsText() + '|' +
           h.GetActivationOldDateTimeAsText() + '|' + h.GetExpirationText() + '|' +
           h.GetExpirationUrl() + '|' + h.GetExpirationFeaturedFlagAsText() + '|' +
           h.GetExpirationDateTimeAsText() + '|' + h.GetDeactivationDateTimeAsText() + '|' +
           h.GetDisplayText() + '|' + h.GetDisplayUrl() + (h.IsNew() ? "N" : "") +
           (h.IsFeatured() ? "F" : "");
}

std::string Attributes(const CHeadlines& headlines)
{
    std::string all;
    for (const auto& h : headlines)
        all += Attributes(*h) + '\n';
    return all;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Date-time texts are local time: one fixed zone keeps runs repeatable.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    MakeSandbox();
    CConfiguration::Instance().SetNewInstallationIDChecksum(kInstallationID, kChecksum);
    CVeskTime::SetClock(&FixedNow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = CConfiguration::Instance().GetHeadlinesFilename();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CHeadlines headlines;
    try
    {
        headlines.Load();
    }
    catch (const std::exception&)
    {
        return 0;
    }

    headlines.Save();
    CHeadlines again;
    again.Load();
    if (Attributes(again) != Attributes(headlines))
    {
        std::fprintf(stderr, "headlines changed in a save and load:\n%s---\n%s",
                     Attributes(headlines).c_str(), Attributes(again).c_str());
        std::abort();
    }
    return 0;
}
