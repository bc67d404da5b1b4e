#include "tray/CTaskbarNotificationMenu.h"

#include "ClientIds.h"
#include "text/CClientStrings.h"

namespace vesk::client
{

CTaskbarNotificationMenu::CTaskbarNotificationMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("trayMenu"));
    AddItem(CmdReserveFlight, tr("Reserve &Flight"));
    AddItem(CmdReserveCar, tr("Reserve &Car"));
    AddItem(CmdReserveHotel, tr("Reserve &Hotel"));
    AddItem(CmdReserveCruise, tr("Reserve C&ruise"));
    AddItem(CmdWebCheckIn, tr("Web Check-&In"));
    AddItem(CmdFlightTracker, tr("Flight &Tracker"));
    AddItem(CmdTextAlerts, tr("Text &Alerts"));
    AddItem(CmdLarkmoorWeb, tr("&Larkmoor Web"));
    AddItem(CmdFlyerClub, tr("Flyer Clu&b"));
    AddItem(CmdTellAFriend, tr("T&ell A Friend"));
    addSeparator();
    AddItem(CmdEnableSound, tr("Enable Audio &Notification"));
    m_actions[CmdEnableSound]->setCheckable(true);
    AddItem(CmdAutostart, CClientStrings::Get(CClientStrings::AutostartMenu));
    m_actions[CmdAutostart]->setCheckable(true);
    AddItem(CmdPreferences, CClientStrings::Get(CClientStrings::PreferencesMenu));
    addSeparator();
    AddItem(CmdConnectNow, tr("Connect Now"));
    addSeparator();
    AddItem(CmdProxySettings, tr("Proxy Server Settings..."));
    addSeparator();
    AddItem(CmdOpen, tr("&Open VESK!"));
    addSeparator();
    AddItem(CmdExit, tr("E&xit"));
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

QString CTaskbarNotificationMenu::ItemTexts() const
{
    QStringList texts;
    for (const QAction* action : actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts.join(QLatin1Char('|'));
}

} // namespace vesk::client
