#pragma once

#include "VeskExport.h"
#include "diagnostics/CVeskTime.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace vesk::common
{

// Decides whether a poll of the headlines runs now or waits for the network,
// and remembers what the last polls came to. The client reports the
// system's network state; until it does, the network counts as there, so a
// system that cannot tell polls as it always did.
class VESK_EXPORT CPollGate
{
public:
    enum class Trigger
    {
        Scheduled, // an anchored time came
        Requested, // the engine's start, the client after a wake or the network's return
        Forced,    // the user's "Connect Now"
    };

    // True when the poll runs now. While the network is down a scheduled or
    // requested poll is held instead, at most until the next anchored time:
    // a poll already held then runs whatever the network (a system that
    // wrongly reports no network still polls, every other time). "Connect
    // Now" always runs.
    bool Admit(Trigger trigger);
    // True when the network is back and a poll should run at once: one is
    // held, or the last one failed.
    bool SetNetworkAvailable(bool available);
    bool IsNetworkAvailable() const;
    // A poll is wanted: true when it can run now; false holds it until the
    // network is back.
    bool RequestOrHold();
    bool IsHeld() const;

    void RecordSuccess(const CVeskTime& when);
    void RecordFailure();
    // No successful poll yet, or the last one more than maxAge milliseconds
    // before now.
    bool IsStale(const CVeskTime& now, std::uint32_t maxAge) const;

private:
    mutable std::mutex m_lock;
    bool m_networkAvailable = true;
    bool m_held = false;
    bool m_lastFailed = false;
    std::optional<CVeskTime> m_lastSuccess;
};

} // namespace vesk::common
