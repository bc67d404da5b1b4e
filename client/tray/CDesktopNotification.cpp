#include "tray/CDesktopNotification.h"

#include "CClientTrace.h"
#include "text/CClientStrings.h"
#include "tray/CNotificationBody.h"
#include "tray/CNotificationIcon.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>

namespace vesk::client
{
namespace
{
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// How long the first notification waits for the service's capabilities.
constexpr int CapabilitiesTimeoutMs = 1000;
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
    const QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> capabilities =
        bus.call(call, QDBus::Block, CapabilitiesTimeoutMs);
    // Without an answer the body is escaped all the same: an escaped text
    // reads oddly, markup taken as such may hide or restyle it.
    m_bodyMarkup =
        !capabilities.isValid() || capabilities.value().contains(QStringLiteral("body-markup"));
}

QString CDesktopNotification::HeadlineBody(const std::vector<std::string>& displayTexts)
{
    return CNotificationBody::Build(displayTexts);
}

void CDesktopNotification::Show(const QString& summary, const QString& body, Kind kind)
{
    CClientTrace::Write(QStringLiteral("notification ") + summary +
                        (body.isEmpty() ? QString() : QStringLiteral(" | ") + body));
    Connect();
    if (!m_connected)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntry());
    hints.insert(QStringLiteral("suppress-sound"), true);
    CNotificationIcon::AddHints(hints);
    if (kind == Headlines)
        hints.insert(QStringLiteral("category"), HeadlineCategory());
    const QStringList actions{QStringLiteral("default"),
                              CClientStrings::Get(CClientStrings::OpenAction)};
    call << CClientStrings::Get(CClientStrings::ProgramName) << m_lastId << DesktopEntry()
         << summary << (m_bodyMarkup ? body.toHtmlEscaped() : body) << actions << hints
         << static_cast<int>(-1);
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
