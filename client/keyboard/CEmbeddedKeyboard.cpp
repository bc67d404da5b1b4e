#include "keyboard/CEmbeddedKeyboard.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace vesk::client
{

namespace
{
// The XEmbed messages and focus details used here.
constexpr quint32 kWindowActivate = 1;
constexpr quint32 kWindowDeactivate = 2;
constexpr quint32 kFocusIn = 4;
constexpr quint32 kFocusOut = 5;
constexpr quint32 kFocusCurrent = 0;
constexpr quint32 kFocusFirst = 1;
constexpr quint32 kFocusLast = 2;

xcb_connection_t* Connection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}
} // namespace

CEmbeddedKeyboard::CEmbeddedKeyboard(QWidget& control) : m_control(&control)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return;
    static const char name[] = "_XEMBED";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
    if (reply != nullptr)
        m_atom = reply->atom;
    std::free(reply);
    qApp->installNativeEventFilter(this);
}

CEmbeddedKeyboard::~CEmbeddedKeyboard()
{
    if (m_atom != 0)
        qApp->removeNativeEventFilter(this);
}

void CEmbeddedKeyboard::SetWindow(WId window)
{
    m_window = static_cast<quint32>(window);
    m_focused = false;
}

void CEmbeddedKeyboard::FocusIn(const QByteArray& where)
{
    if (m_window == 0 || m_atom == 0)
        return;
    const quint32 detail = where == "first"  ? kFocusFirst
                           : where == "last" ? kFocusLast
                                             : kFocusCurrent;
    SendMessage(kWindowActivate, 0);
    SendMessage(kFocusIn, detail);
    m_focused = true;
}

void CEmbeddedKeyboard::FocusOut()
{
    if (!m_focused)
        return;
    m_focused = false;
    SendMessage(kFocusOut, 0);
    SendMessage(kWindowDeactivate, 0);
}

void CEmbeddedKeyboard::SendMessage(quint32 message, quint32 detail) const
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || m_window == 0)
        return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_window;
    event.type = m_atom;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = message;
    event.data.data32[2] = detail;
    xcb_send_event(connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

bool CEmbeddedKeyboard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_focused || m_window == 0 || eventType != "xcb_generic_event_t")
        return false;
    auto* generic = static_cast<xcb_generic_event_t*>(message);
    const quint8 type = generic->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Only the keys that would reach the control: not those of a menu or a
    // dialog that holds the keyboard meanwhile.
    if (m_control == nullptr || !m_control->hasFocus() ||
        QApplication::activePopupWidget() != nullptr)
        return false;
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return false;
    xcb_key_press_event_t key;
    std::memcpy(&key, generic, sizeof(key));
    key.event = m_window;
    key.child = XCB_NONE;
    xcb_send_event(connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&key));
    xcb_flush(connection);
    return true;
}

} // namespace vesk::client
