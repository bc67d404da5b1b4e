#include "tray/CTrayHostWait.h"

#include "diagnostics/CVeskLogger.h"
#include "tray/CTaskbarNotificationIcon.h"

namespace vesk::client
{
namespace
{
constexpr int DefaultWaitMs = 30000;
// Either kind of tray host (D-Bus or X11) is looked for this often.
constexpr int PollMs = 250;
} // namespace

CTrayHostWait::CTrayHostWait(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &CTrayHostWait::Check);
}

int CTrayHostWait::WaitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VESK_TRAY_WAIT_MS", &ok);
    return ok && ms >= 0 ? ms : DefaultWaitMs;
}

void CTrayHostWait::Start()
{
    if (CTaskbarNotificationIcon::IsTrayAvailable())
        return;
    m_limitMs = WaitMs();
    m_since.start();
    m_poll.start();
    vesk::common::CVeskLogger("CTrayHostWait::Start", vesk::common::SeverityNote)
        .LogEvent("No notification area yet: waiting up to %d ms for one", m_limitMs);
}

void CTrayHostWait::Check()
{
    const qint64 waited = m_since.elapsed();
    if (CTaskbarNotificationIcon::IsTrayAvailable())
    {
        m_poll.stop();
        vesk::common::CVeskLogger("CTrayHostWait::Check", vesk::common::SeverityNote)
            .LogEvent("The notification area came after %lld ms", static_cast<long long>(waited));
        return;
    }
    if (waited < m_limitMs)
        return;
    m_poll.stop();
    vesk::common::CVeskLogger("CTrayHostWait::Check", vesk::common::SeverityNote)
        .LogEvent("No notification area came within %d ms: showing the window", m_limitMs);
    Q_EMIT TimedOut();
}

} // namespace vesk::client
