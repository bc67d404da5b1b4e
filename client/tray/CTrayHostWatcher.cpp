#include "tray/CTrayHostWatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace vesk::client
{
namespace
{
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that does not answer at once is taken as none.
constexpr int AnswerTimeoutMs = 1000;
constexpr int X11PollMs = 500;

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
} // namespace

CTrayHostWatcher::CTrayHostWatcher(QObject* parent)
    : QObject(parent),
      m_watcher(new QDBusServiceWatcher(WatcherService, QDBusConnection::sessionBus(),
                                        QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &CTrayHostWatcher::Changed);
    // The signal follows whichever process owns the name.
    QDBusConnection::sessionBus().connect(WatcherService, WatcherPath, WatcherService,
                                          QStringLiteral("StatusNotifierHostRegistered"), this,
                                          SLOT(OnHostRegistered()));
    m_poll.setInterval(X11PollMs);
    connect(&m_poll, &QTimer::timeout, this,
            [this]
            {
                if (X11TrayPresent())
                    Q_EMIT Changed();
            });
}

void CTrayHostWatcher::OnHostRegistered()
{
    Q_EMIT Changed();
}

bool CTrayHostWatcher::StatusNotifierHostPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(WatcherService))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QDBusVariant> reply = bus.call(call, QDBus::Block, AnswerTimeoutMs);
    return reply.isValid() && reply.value().variant().toBool();
}

bool CTrayHostWatcher::X11TrayPresent()
{
    auto* x11 =
        qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    static const char name[] = "_NET_SYSTEM_TRAY_S0";
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr));
    if (!atom)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr));
    return owner && owner->owner != XCB_NONE;
}

} // namespace vesk::client
