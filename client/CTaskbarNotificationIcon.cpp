#include "CTaskbarNotificationIcon.h"

#include "CClientResources.h"
#include "CTrayContextMenu.h"

#include <QMenu>

namespace vesk::client
{

CTaskbarNotificationIcon::CTaskbarNotificationIcon(QObject* parent)
    : QObject(parent), m_tray(std::make_unique<QSystemTrayIcon>())
{
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, &CTaskbarNotificationIcon::Activated);
    new CTrayContextMenu(*m_tray);
}

CTaskbarNotificationIcon::~CTaskbarNotificationIcon() = default;

namespace
{
std::optional<bool> g_trayAvailable;
} // namespace

bool CTaskbarNotificationIcon::IsTrayAvailable()
{
    return g_trayAvailable ? *g_trayAvailable : QSystemTrayIcon::isSystemTrayAvailable();
}

void CTaskbarNotificationIcon::OverrideTrayAvailable(std::optional<bool> available)
{
    g_trayAvailable = available;
}

bool CTaskbarNotificationIcon::Add(QMenu* menu)
{
    m_tray->setContextMenu(menu);
    m_tray->show();
    m_added = true;
    ++m_trayUpdates;
    return true;
}

void CTaskbarNotificationIcon::Remove()
{
    m_tray->hide();
    m_added = false;
}

bool CTaskbarNotificationIcon::SetTooltip(const QString& text)
{
    const QString tip = text.left(63);
    if (tip == m_tooltip)
        return true;
    m_tooltip = tip;
    m_tray->setToolTip(tip);
    ++m_trayUpdates;
    return true;
}

bool CTaskbarNotificationIcon::SetIcon(int id)
{
    if (id == m_iconId)
        return true;
    const QIcon icon = CClientResources::Icon(id);
    if (icon.isNull())
        return false;
    m_iconId = id;
    m_tray->setIcon(icon);
    ++m_trayUpdates;
    return true;
}

bool CTaskbarNotificationIcon::Restore()
{
    m_tray->hide();
    m_tray->show();
    m_added = true;
    ++m_trayUpdates;
    if (!m_tooltip.isEmpty())
        m_tray->setToolTip(m_tooltip);
    if (m_iconId != 0)
    {
        const QIcon icon = CClientResources::Icon(m_iconId);
        if (icon.isNull())
            return false;
        m_tray->setIcon(icon);
    }
    return true;
}

} // namespace vesk::client
