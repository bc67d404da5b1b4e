#include "tray/CTaskbarNotificationIcon.h"

#include "CClientResources.h"
#include "CClientTrace.h"
#include "diagnostics/CVeskLogger.h"
#include "tray/CTrayContextMenu.h"
#include "tray/CTrayHostWatcher.h"

#include <QGuiApplication>
#include <QMenu>

namespace vesk::client
{

CTaskbarNotificationIcon::CTaskbarNotificationIcon(QObject* parent)
    : QObject(parent), m_hosts(new CTrayHostWatcher(this))
{
    connect(m_hosts, &CTrayHostWatcher::Changed, this,
            &CTaskbarNotificationIcon::OnTrayHostChanged);
}

void CTaskbarNotificationIcon::MakeTray()
{
    m_hosts->Stop();
    m_tray = std::make_unique<QSystemTrayIcon>();
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, &CTaskbarNotificationIcon::Activated);
    new CTrayContextMenu(*m_tray);
    m_tray->setContextMenu(m_menu);
    if (!m_tooltip.isEmpty())
        m_tray->setToolTip(m_tooltip);
    if (m_iconId != 0)
        m_tray->setIcon(CClientResources::Icon(m_iconId));
    m_tray->show();
}

void CTaskbarNotificationIcon::OnTrayHostChanged()
{
    if (!m_added || m_tray || !CTrayHostWatcher::AnyHostPresent())
        return;
    const bool dbus = CTrayHostWatcher::StatusNotifierHostPresent();
    MakeTray();
    CClientTrace::Write(QStringLiteral("tray icon made late dbus=%1").arg(dbus ? 1 : 0));
    vesk::common::CVeskLogger("CTaskbarNotificationIcon::Add", vesk::common::SeverityNote)
        .LogEvent("A notification area came: the tray icon is shown (%s)", dbus ? "D-Bus" : "X11");
}

CTaskbarNotificationIcon::~CTaskbarNotificationIcon() = default;

namespace
{
std::optional<bool> g_trayAvailable;
} // namespace

bool CTaskbarNotificationIcon::IsTrayAvailable()
{
    if (g_trayAvailable)
        return *g_trayAvailable;
    // Asking Qt would fix its choice of tray protocol for good.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return CTrayHostWatcher::AnyHostPresent();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CTaskbarNotificationIcon::OverrideTrayAvailable(std::optional<bool> available)
{
    g_trayAvailable = available;
}

bool CTaskbarNotificationIcon::Add(QMenu* menu)
{
    m_menu = menu;
    m_added = true;
    ++m_trayUpdates;
    if (m_tray)
        m_tray->show();
    else if (IsTrayAvailable())
        MakeTray();
    else
        m_hosts->PollX11Tray();
    return true;
}

void CTaskbarNotificationIcon::Remove()
{
    m_hosts->Stop();
    if (m_tray)
        m_tray->hide();
    m_added = false;
}

bool CTaskbarNotificationIcon::SetTooltip(const QString& text)
{
    const QString tip = text.left(63);
    if (tip == m_tooltip)
        return true;
    m_tooltip = tip;
    if (m_tray)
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
    if (m_tray)
        m_tray->setIcon(icon);
    ++m_trayUpdates;
    return true;
}

bool CTaskbarNotificationIcon::Restore()
{
    if (!m_tray)
        return Add(m_menu);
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
