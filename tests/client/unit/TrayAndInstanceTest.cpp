#include "CClientTestApp.h"

#include "ClientIds.h"
#include "desktop/CSingleInstanceGuard.h"
#include "desktop/CWindowActivation.h"
#include "support/CTestEnvironment.h"
#include "tray/CTaskbarNotificationIcon.h"
#include "tray/CTaskbarNotificationMenu.h"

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

TEST(SingleInstance, ASecondStartAsksTheFirstForItsWindowWithItsStartupId)
{
    CClientTestApp::Ensure();
    CSingleInstanceGuard first;
    ASSERT_EQ(first.Acquire(), CSingleInstanceGuard::First);
    QStringList told;
    QObject::connect(&first, &CSingleInstanceGuard::ActivationRequested,
                     [&](const QString& id) { told << id; });
    for (const QString& id : {QStringLiteral("launcher-1_TIME42"), QString()})
    {
        CSingleInstanceGuard second;
        EXPECT_EQ(second.Acquire(id), CSingleInstanceGuard::Activated);
    }
    for (int i = 0; i < 50 && told.size() < 2; ++i)
        CClientTestApp::ProcessEvents();
    EXPECT_EQ(told, (QStringList{QStringLiteral("launcher-1_TIME42"), QString()}));
}

TEST(SingleInstance, OnlyPlainBoundedStartupIdsAreHandedOn)
{
    const struct
    {
        QByteArray id;
        bool kept;
    } cases[] = {
        {"host-123-0-xdg_TIME5012", true},
        {"", false},
        {"with space_TIME1", false},
        {"quote\"_TIME1", false},
        {"back\\slash", false},
        {"new\nline", false},
        {QByteArray(512, 'a'), true},
        {QByteArray(513, 'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSingleInstanceGuard::CheckedStartupId(c.id).isEmpty(), !c.kept)
            << c.id.constData();
}

TEST(WindowActivation, TheLaunchTimeComesFromTheStartupIdsTimeSuffix)
{
    const struct
    {
        const char* id;
        std::optional<std::uint32_t> time;
    } cases[] = {
        {"host-123-0-xdg_TIME5012", 5012}, {"a_TIME1_TIME77", 77},
        {"kwin-1234", std::nullopt},       {"x_TIME", std::nullopt},
        {"x_TIME0", std::nullopt},         {"x_TIME12ab", std::nullopt},
        {"x_TIME4294967295", 4294967295U}, {"x_TIME4294967296", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWindowActivation::StartupTime(QString::fromLatin1(c.id)), c.time) << c.id;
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
