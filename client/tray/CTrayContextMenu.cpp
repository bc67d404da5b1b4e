#include "tray/CTrayContextMenu.h"

#include <QCursor>
#include <QMenu>

namespace vesk::client
{

CTrayContextMenu::CTrayContextMenu(QSystemTrayIcon& tray) : QObject(&tray), m_tray(tray)
{
    connect(&tray, &QSystemTrayIcon::activated, this, &CTrayContextMenu::OnActivated);
}

void CTrayContextMenu::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    QMenu* menu = m_tray.contextMenu();
    if (reason != QSystemTrayIcon::Context || menu == nullptr || menu->isVisible())
        return;
    menu->popup(QCursor::pos());
}

} // namespace vesk::client
