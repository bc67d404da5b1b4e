// The real program and engine, with the engine's clock seam driven from the
// file named by $VESK_TEST_CLOCK_FILE: whole seconds to add to the system
// clock. A night asleep is the offset growing while the program's own waits
// stand still, as they do in a real sleep. "--enroll ID CHECKSUM" instead
// stores an installation identity in the user's data folder and ends.
#include "CApplication.h"
#include "config/CConfiguration.h"
#include "diagnostics/CVeskTime.h"
#include "engine/CEngine.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace
{
std::atomic<std::int64_t> g_offsetMs{0};

vesk::common::CVeskTime ShiftedNow()
{
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count() +
                            g_offsetMs.load();
    return vesk::common::CVeskTime(ms / 1000, static_cast<std::uint16_t>(ms % 1000));
}

void FollowOffsetFile(const std::stop_token& stop, const std::string& path)
{
    while (!stop.stop_requested())
    {
        std::ifstream file(path);
        long long seconds = 0;
        if (file >> seconds)
            g_offsetMs = seconds * 1000;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--enroll") == 0)
    {
        vesk::common::CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(
            argv[2], argv[3]);
        return 0;
    }
    std::jthread follower;
    if (const char* path = std::getenv("VESK_TEST_CLOCK_FILE"))
    {
        follower = std::jthread(FollowOffsetFile, std::string(path));
        vesk::common::CVeskTime::SetClock(&ShiftedNow);
    }
    const int status = vesk::client::CApplication::Run(argc, argv, &vesk::common::CEngine::Access);
    follower = std::jthread();
    vesk::common::CVeskTime::SetClock(nullptr);
    return status;
}
