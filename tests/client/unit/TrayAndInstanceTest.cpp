#include "CClientTestApp.h"

#include "CSingleInstanceGuard.h"
#include "CTaskbarNotificationIcon.h"
#include "CTaskbarNotificationMenu.h"
#include "ClientIds.h"
#include "support/CTestEnvironment.h"

#include <QAction>
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace vesk::test
{
namespace
{
using namespace vesk::client;

TEST(TrayIcon, SettingWhatIsShownAgainDoesNotTouchTheTray)
{
    CClientTestApp::Ensure();
    CTaskbarNotificationIcon icon;
    CTaskbarNotificationMenu menu;
    icon.SetTooltip(QStringLiteral("Ready"));
    icon.SetIcon(152);
    icon.Add(&menu);
    const int updates = icon.TrayUpdates();
    icon.SetTooltip(QStringLiteral("Ready"));
    icon.SetIcon(152);
    EXPECT_EQ(icon.TrayUpdates(), updates);
    icon.SetIcon(154);
    icon.SetTooltip(QStringLiteral("Communication Error"));
    EXPECT_EQ(icon.TrayUpdates(), updates + 2);
    EXPECT_TRUE(icon.Restore());
    EXPECT_EQ(icon.CurrentIconId(), 154);
    EXPECT_EQ(icon.Tooltip(), QStringLiteral("Communication Error"));
}

TEST(TrayIcon, UnknownIconFallsBackToTheProgramIcon)
{
    CClientTestApp::Ensure();
    CTaskbarNotificationIcon icon;
    EXPECT_TRUE(icon.SetIcon(999));
    EXPECT_EQ(icon.CurrentIconId(), 999);
}

TEST(TrayMenu, ItemsInMenuOrderWithTheirLabels)
{
    CClientTestApp::Ensure();
    CTaskbarNotificationMenu menu;
    QStringList labels;
    for (QAction* action : menu.actions())
        labels << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(labels.join(QLatin1Char('|')).toStdString(),
              "Reserve &Flight|Reserve &Car|Reserve &Hotel|Reserve C&ruise|Web Check-&In|"
              "Flight &Tracker|Text &Alerts|&Larkmoor Web|Flyer Clu&b|T&ell A Friend|-|"
              "Enable Audio &Notification|&Start VESK! when I log in|&Preferences...|-|Connect "
              "Now|-|Proxy Server Settings...|-|"
              "&Open VESK!|-|E&xit");
    menu.UpdateStates(true, 154, true);
    EXPECT_TRUE(menu.Action(CmdConnectNow)->isEnabled());
    EXPECT_FALSE(menu.Action(CmdProxySettings)->isEnabled());
}

TEST(SingleInstance, ASecondStartAsksTheFirstForItsWindow)
{
    CClientTestApp::Ensure();
    CSingleInstanceGuard first;
    ASSERT_EQ(first.Acquire(), CSingleInstanceGuard::First);
    int activations = 0;
    QObject::connect(&first, &CSingleInstanceGuard::ActivationRequested, [&] { ++activations; });
    CSingleInstanceGuard second;
    EXPECT_EQ(second.Acquire(), CSingleInstanceGuard::Activated);
    for (int i = 0; i < 50 && activations == 0; ++i)
        CClientTestApp::ProcessEvents();
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, ALockLeftByACrashedClientDoesNotBlockTheNextStart)
{
    CClientTestApp::Ensure();
    // What a client killed without cleaning up leaves: its lock naming a
    // process that is gone, and its socket file.
    const QString base = CSingleInstanceGuard::BasePath();
    QFile lock(base + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999\nVesk\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile socket(base + QStringLiteral(".sock"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    CSingleInstanceGuard guard;
    EXPECT_EQ(guard.Acquire(), CSingleInstanceGuard::First);
}

} // namespace
} // namespace vesk::test
