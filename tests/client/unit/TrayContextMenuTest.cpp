#include "CClientTestApp.h"

#include "tray/CTrayContextMenu.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace vesk::test
{
namespace
{
using vesk::client::CTrayContextMenu;

// A host's ContextMenu call arrives as a Context activation: it opens the
// menu; the other activations leave it closed, and a menu that the XEmbed
// icon opened itself is not opened a second time.
TEST(TrayContextMenu, OnlyAContextActivationOpensTheMenuAndOnlyOnce)
{
    CClientTestApp::Ensure();
    const struct
    {
        QSystemTrayIcon::ActivationReason reason;
        bool opens;
    } cases[] = {{QSystemTrayIcon::Context, true},
                 {QSystemTrayIcon::Trigger, false},
                 {QSystemTrayIcon::DoubleClick, false},
                 {QSystemTrayIcon::MiddleClick, false}};
    for (const auto& c : cases)
    {
        QSystemTrayIcon tray;
        QMenu menu;
        menu.addAction(QStringLiteral("Exit"));
        tray.setContextMenu(&menu);
        new CTrayContextMenu(tray);
        int shown = 0;
        QObject::connect(&menu, &QMenu::aboutToShow, [&shown] { ++shown; });
        Q_EMIT tray.activated(c.reason);
        EXPECT_EQ(menu.isVisible(), c.opens) << c.reason;
        Q_EMIT tray.activated(c.reason);
        EXPECT_EQ(shown, c.opens ? 1 : 0) << c.reason;
        menu.hide();
    }
}

} // namespace
} // namespace vesk::test
