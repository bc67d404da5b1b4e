// Simulates a fleet of clients that all start within one minute (one login
// script, one power cut) and prints the per-second poll load the service
// sees in steady state, once with delays drawn from the start time alone and
// once with each process's random value mixed in.
//
//   vesk_polling_simulation [clients] [start-window-seconds]
#include "config/CPollingDelay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using vesk::common::CPollingDelay;

namespace
{
struct SLoad
{
    double mean;
    unsigned peak;
};

SLoad Simulate(int clients, int window, bool mixProcessValue)
{
    constexpr std::int64_t kStart = 1782000000; // a morning in 2026
    constexpr int kInterval = 1800;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> startOffset(0, window - 1);
    std::uniform_int_distribution<std::uint32_t> processValue;

    // Count the polls in one full interval after every client is running.
    const std::int64_t from = kStart + window + kInterval;
    std::vector<unsigned> perSecond(kInterval, 0);
    CPollingDelay delay(kInterval * 1000u);
    for (int i = 0; i < clients; ++i)
    {
        const std::int64_t started = kStart + startOffset(random);
        const std::uint32_t value = mixProcessValue ? processValue(random) : 0;
        const std::int64_t first = started + delay.GetNextDelayAt(started, value) / 1000;
        std::int64_t poll = first + ((from - first + kInterval - 1) / kInterval) * kInterval;
        if (poll < from)
            poll += kInterval;
        ++perSecond[static_cast<std::size_t>(poll - from)];
    }
    const unsigned peak = *std::max_element(perSecond.begin(), perSecond.end());
    return {static_cast<double>(clients) / kInterval, peak};
}
} // namespace

int main(int argc, char** argv)
{
    const int clients = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int window = argc > 2 ? std::atoi(argv[2]) : 60;
    if (clients <= 0 || window <= 0)
    {
        std::fprintf(stderr, "usage: %s [clients>0] [start-window-seconds>0]\n", argv[0]);
        return 2;
    }
    std::printf("%d clients started within %d s, polling every 1800 s\n", clients, window);
    for (bool mix : {false, true})
    {
        const SLoad load = Simulate(clients, window, mix);
        std::printf("%-28s mean %.1f polls/s, peak %u polls/s, peak/mean %.2f\n",
                    mix ? "start time + process value:" : "start time only:", load.mean, load.peak,
                    load.peak / load.mean);
    }
    return 0;
}
