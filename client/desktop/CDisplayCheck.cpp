#include "desktop/CDisplayCheck.h"

#include "desktop/CPlatformOptions.h"

#include <xcb/xcb.h>

namespace vesk::client
{

QString CDisplayCheck::Problem()
{
    QString platform = CPlatformOptions::Value(QStringLiteral("platform"));
    if (platform.isEmpty())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")))
        return QString();
    QString display = CPlatformOptions::Value(QStringLiteral("display"));
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    // Left to Qt, which may choose Wayland.
    if (platform.isEmpty() && display.isEmpty() && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return QString();
    if (!display.isEmpty())
    {
        xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        const bool opened = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        if (opened)
            return QString();
    }
    return QStringLiteral(
               "vesk: VESK! needs an X11 display (XWayland in a Wayland session), and ") +
           (display.isEmpty() ? QStringLiteral("none is set (DISPLAY)")
                              : QStringLiteral("\"%1\" cannot be opened").arg(display));
}

} // namespace vesk::client
