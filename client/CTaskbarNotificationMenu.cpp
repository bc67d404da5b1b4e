#include "CTaskbarNotificationMenu.h"

#include "CClientStrings.h"
#include "ClientIds.h"

namespace vesk::client
{

CTaskbarNotificationMenu::CTaskbarNotificationMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("trayMenu"));
    AddItem(CmdReserveFlight, QStringLiteral("Reserve &Flight"));
    AddItem(CmdReserveCar, QStringLiteral("Reserve &Car"));
    AddItem(CmdReserveHotel, QStringLiteral("Reserve &Hotel"));
    AddItem(CmdReserveCruise, QStringLiteral("Reserve C&ruise"));
    AddItem(CmdWebCheckIn, QStringLiteral("Web Check-&In"));
    AddItem(CmdFlightTracker, QStringLiteral("Flight &Tracker"));
    AddItem(CmdTextAlerts, QStringLiteral("Text &Alerts"));
    AddItem(CmdLarkmoorWeb, QStringLiteral("&Larkmoor Web"));
    AddItem(CmdFlyerClub, QStringLiteral("Flyer Clu&b"));
    AddItem(CmdTellAFriend, QStringLiteral("T&ell A Friend"));
    addSeparator();
    AddItem(CmdEnableSound, QStringLiteral("Enable Audio &Notification"));
    m_actions[CmdEnableSound]->setCheckable(true);
    AddItem(CmdAutostart, CClientStrings::Get(CClientStrings::AutostartMenu));
    m_actions[CmdAutostart]->setCheckable(true);
    AddItem(CmdPreferences, CClientStrings::Get(CClientStrings::PreferencesMenu));
    addSeparator();
    AddItem(CmdConnectNow, QStringLiteral("Connect Now"));
    addSeparator();
    AddItem(CmdProxySettings, QStringLiteral("Proxy Server Settings..."));
    addSeparator();
    AddItem(CmdOpen, QStringLiteral("&Open VESK!"));
    addSeparator();
    AddItem(CmdExit, QStringLiteral("E&xit"));
}

void CTaskbarNotificationMenu::AddItem(int commandId, const QString& label)
{
    QAction* action = addAction(label);
    action->setData(commandId);
    connect(action, &QAction::triggered, this, [this, commandId] { Q_EMIT Command(commandId); });
    m_actions[commandId] = action;
}

QAction* CTaskbarNotificationMenu::Action(int commandId) const
{
    const auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

void CTaskbarNotificationMenu::UpdateStates(bool soundOn, int trayIconId, bool proxyDialogOpen)
{
    m_actions[CmdEnableSound]->setChecked(soundOn);
    m_actions[CmdConnectNow]->setEnabled(trayIconId == IconAttention);
    m_actions[CmdProxySettings]->setEnabled(!proxyDialogOpen);
}

void CTaskbarNotificationMenu::SetAutostartChecked(bool autostart)
{
    m_actions[CmdAutostart]->setChecked(autostart);
}

} // namespace vesk::client
