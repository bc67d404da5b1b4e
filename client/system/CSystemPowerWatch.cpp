#include "system/CSystemPowerWatch.h"

#include "CClientTrace.h"
#include "diagnostics/CVeskLogger.h"

#include <QDBusConnection>

namespace vesk::client
{

CSystemPowerWatch::CSystemPowerWatch(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    const bool watching =
        bus.isConnected() &&
        bus.connect(QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), this, SLOT(OnPrepareForSleep(bool)));
    vesk::common::CVeskLogger("CSystemPowerWatch::CSystemPowerWatch", vesk::common::SeverityNote)
        .LogEvent(watching ? "Following the system's sleep and wake."
                           : "No system bus: the system's sleep is not followed.");
}

void CSystemPowerWatch::OnPrepareForSleep(bool start)
{
    CClientTrace::Write(start ? QStringLiteral("power sleeping") : QStringLiteral("power resumed"));
    vesk::common::CVeskLogger("CSystemPowerWatch::OnPrepareForSleep", vesk::common::SeverityNote)
        .LogEvent(start ? "The system goes to sleep." : "The system woke up.");
    if (!start)
        emit Resumed();
}

} // namespace vesk::client
