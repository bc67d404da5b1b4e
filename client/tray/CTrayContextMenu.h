#pragma once

#include <QObject>
#include <QSystemTrayIcon>

namespace vesk::client
{

// Opens the tray icon's menu at the pointer when the tray host asks the icon
// for it: a host that does not draw the exported menu itself calls the
// item's ContextMenu, which arrives as a Context activation. An XEmbed tray
// icon opens its menu on a right click before it reports the activation, so
// a menu already open is left alone.
class CTrayContextMenu : public QObject
{
public:
    explicit CTrayContextMenu(QSystemTrayIcon& tray);

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon& m_tray;
};

} // namespace vesk::client
