#include "keyboard/CKeyboardFocus.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace vesk::client
{

namespace
{
xcb_connection_t* Connection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}
} // namespace

void CKeyboardFocus::TakeKeys(QWidget* widget, bool take)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return;
    const auto window = static_cast<xcb_window_t>(widget->winId());
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (reply == nullptr)
        return;
    const uint32_t keys = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    const uint32_t mask = take ? reply->your_event_mask | keys : reply->your_event_mask & ~keys;
    std::free(reply);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

void CKeyboardFocus::Give(QWidget* widget)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
    {
        widget->activateWindow();
        return;
    }
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
                        static_cast<xcb_window_t>(widget->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace vesk::client
