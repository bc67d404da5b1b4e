#pragma once

#include "engine/IEngine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace vesk::client
{

class CNetworkWatch;
class CSystemPowerWatch;

// What the engine hears of the system's sleep and network. On waking the
// page is re-evaluated at once, and a poll is asked for (after a short
// settling time) when the last success is older than the polling interval;
// the engine keeps it until the network is there. The network's loss is
// passed on at once, its return after a short settling time. The engine is
// nudged at most once per MinimumSpacingMs, so a flapping network or a
// string of wakes cannot bring a storm of polls.
class CPollPolicy : public QObject
{
    Q_OBJECT
public:
    static constexpr int ResumeSettleMs = 3000;
    static constexpr int NetworkSettleMs = 1000;
    static constexpr int MinimumSpacingMs = 10000;

    explicit CPollPolicy(vesk::common::EngineAccessor engine, QObject* parent = nullptr);

private:
    void OnResumed();
    void OnOnlineChanged(bool online);
    void Schedule(int settleMs);
    void Nudge();

    vesk::common::EngineAccessor m_engine;
    CSystemPowerWatch* m_power; // owned by this object
    CNetworkWatch* m_network;   // owned by this object
    QTimer m_nudgeTimer;
    QElapsedTimer m_sinceNudge; // invalid until the first nudge
    bool m_wakePending = false;
    bool m_returnPending = false;
};

} // namespace vesk::client
