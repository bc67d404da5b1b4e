#include "desktop/CWindowActivation.h"

#include "CClientTrace.h"
#include "diagnostics/CVeskLogger.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace vesk::client
{
namespace
{
// How long the desktop has to give the window the focus.
constexpr int CheckDelayMs = 1500;

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};

xcb_connection_t* Connection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t Root(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The request a pager makes for a window: _NET_ACTIVE_WINDOW with the time
// of the user action it answers.
void RequestActivation(xcb_connection_t* connection, xcb_window_t window, std::uint32_t time)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1; // from an application
    event.data.data32[1] = time;
    xcb_send_event(connection, 0, Root(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// Ends the launcher's startup feedback: the "remove" message of the startup
// notification protocol, in pieces of 20 bytes.
void EndStartupFeedback(xcb_connection_t* connection, xcb_window_t window, const QString& id)
{
    const std::string text = "remove: ID=\"" + id.toStdString() + "\"";
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    // The terminating NUL goes too.
    for (std::size_t at = 0; at <= text.size(); at += 20)
    {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, text.c_str() + at,
                    std::min<std::size_t>(20, text.size() + 1 - at));
        xcb_send_event(connection, 0, Root(connection), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

// Whether the window manager marked the window as wanting attention.
bool MarkedUrgent(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t attention = Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 32), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, attention) != atoms + count;
}
} // namespace

CWindowActivation::CWindowActivation(QWidget& window) : QObject(&window), m_window(window) {}

std::optional<std::uint32_t> CWindowActivation::StartupTime(const QString& startupId)
{
    const qsizetype at = startupId.lastIndexOf(QLatin1String("_TIME"));
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const qulonglong time = startupId.mid(at + 5).toULongLong(&ok);
    if (!ok || time == 0 || time > 0xffffffffULL)
        return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

void CWindowActivation::Activate(const QString& startupId)
{
    m_startupId = startupId;
    const std::optional<std::uint32_t> time = StartupTime(startupId);
    xcb_connection_t* connection = Connection();
    if (connection != nullptr)
    {
        const auto window = static_cast<xcb_window_t>(m_window.winId());
        if (time)
            RequestActivation(connection, window, *time);
        if (!startupId.isEmpty())
            EndStartupFeedback(connection, window, startupId);
        xcb_flush(connection);
    }
    CClientTrace::Write(QStringLiteral("activation startup-id=%1 time=%2")
                            .arg(startupId.isEmpty() ? QStringLiteral("-") : startupId)
                            .arg(time ? QString::number(*time) : QStringLiteral("-")));
    QTimer::singleShot(CheckDelayMs, this, &CWindowActivation::Check);
}

void CWindowActivation::Check()
{
    const bool active = m_window.isActiveWindow();
    CClientTrace::Write(QStringLiteral("activation active=%1").arg(active ? 1 : 0));
    if (active || !m_window.isVisible())
        return;
    xcb_connection_t* connection = Connection();
    const bool urgent = connection != nullptr &&
                        MarkedUrgent(connection, static_cast<xcb_window_t>(m_window.winId()));
    vesk::common::CVeskLogger("CMainWindow::ActivateFromOtherInstance", vesk::common::SeverityNote)
        .LogEvent("The desktop did not bring the window forward for the later start (startup id "
                  "%s): %s",
                  m_startupId.isEmpty() ? "none" : qPrintable(m_startupId),
                  urgent ? "it only marks it as urgent" : "the window asks for attention");
    if (!urgent)
        QApplication::alert(&m_window);
}

} // namespace vesk::client
