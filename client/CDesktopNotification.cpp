#include "CDesktopNotification.h"

#include "CClientStrings.h"
#include "CClientTrace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace vesk::client
{
namespace
{
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

CDesktopNotification::CDesktopNotification(QObject* parent) : QObject(parent) {}

void CDesktopNotification::Connect()
{
    if (m_connected)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_connected = bus.isConnected();
    if (!m_connected)
        return;
    bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                SLOT(OnNotificationClosed(uint, uint)));
}

void CDesktopNotification::Show(const QString& summary, const QString& body)
{
    CClientTrace::Write(QStringLiteral("notification ") + summary);
    Connect();
    if (!m_connected)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntry());
    hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    const QStringList actions{QStringLiteral("default"), QStringLiteral("Open VESK!")};
    call << CClientStrings::Get(CClientStrings::Title).section(QLatin1Char(' '), 0, 0) << m_lastId
         << DesktopEntry() << summary << body << actions << hints << static_cast<int>(-1);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* w)
            {
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isValid())
                    m_lastId = reply.value();
                w->deleteLater();
            });
}

void CDesktopNotification::OnActionInvoked(uint id, const QString& action)
{
    if (id != m_lastId || id == 0)
        return;
    if (action == QLatin1String("default"))
        Q_EMIT Clicked();
}

void CDesktopNotification::OnNotificationClosed(uint id, uint)
{
    if (id == m_lastId)
        m_lastId = 0;
}

} // namespace vesk::client
