#include "CClientTestApp.h"

#include "CClientResources.h"
#include "CFakeEngine.h"
#include "VeskUserVersion.h"
#include "controls/CBitmap.h"
#include "controls/CButtonImage.h"
#include "controls/CHyperLinkText.h"
#include "desktop/CAutostart.h"
#include "desktop/CCommandLine.h"
#include "desktop/CPreferencesDlg.h"
#include "support/CTestEnvironment.h"
#include "tray/CDesktopNotification.h"
#include "window/CProxySettingsDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace vesk::test
{
namespace
{
using namespace vesk::client;

TEST(CommandLine, OptionsPrintOrStartAndAnythingElseIsAUsageError)
{
    const struct
    {
        QStringList args;
        CCommandLine::Outcome outcome;
        bool hidden;
        const char* output; // contained in what is printed
    } cases[] = {
        {{}, CCommandLine::Run, false, ""},
        {{"--hidden"}, CCommandLine::Run, true, ""},
        {{"--help"}, CCommandLine::Done, false, "--hidden"},
        {{"-h"}, CCommandLine::Done, false, "--version"},
        {{"--version"}, CCommandLine::Done, false, "VESK! " VESK_USER_VERSION "\n"},
        {{"-v"}, CCommandLine::Done, false, "VESK! " VESK_USER_VERSION},
        {{"--bogus"}, CCommandLine::UsageError, false, "Unknown option 'bogus'"},
        {{"--hidden", "extra"}, CCommandLine::UsageError, false, "Usage:"},
        // Qt's own options still reach the window system.
        {{"-platform", "offscreen", "--hidden"}, CCommandLine::Run, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        CCommandLine line;
        EXPECT_EQ(line.Parse(QStringList{QStringLiteral("vesk")} + c.args), c.outcome);
        EXPECT_EQ(line.StartHidden(), c.hidden);
        EXPECT_TRUE(line.Output().contains(QString::fromLatin1(c.output)))
            << line.Output().toStdString();
        if (c.outcome == CCommandLine::Run)
        {
            EXPECT_TRUE(line.Output().isEmpty());
        }
    }
}

class AutostartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CClientTestApp::Ensure();
        const std::string root = CTestEnvironment::Root() + "/autostart-test";
        std::filesystem::remove_all(root);
        config = QString::fromStdString(root + "/config");
        system = QString::fromStdString(root + "/xdg");
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        previousDirs = qgetenv("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_CONFIG_DIRS", (QStringLiteral("/nonexistent:") + system).toUtf8());
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", previousConfig);
        qputenv("XDG_CONFIG_DIRS", previousDirs);
    }
    void InstallSystemEntry()
    {
        QDir().mkpath(system + QStringLiteral("/autostart"));
        CTestEnvironment::WriteFile(
            (system + QStringLiteral("/autostart/vesk-autostart.desktop")).toStdString(),
            "[Desktop Entry]\nType=Application\nExec=vesk --hidden\n");
    }
    static QString UserText()
    {
        QFile file(CAutostart::UserEntry());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString config;
    QString system;
    QByteArray previousConfig;
    QByteArray previousDirs;
};

TEST_F(AutostartTest, OffMasksTheSystemEntryAndOnRemovesTheMask)
{
    InstallSystemEntry();
    EXPECT_EQ(CAutostart::UserEntry(),
              config + QStringLiteral("/autostart/vesk-autostart.desktop"));
    EXPECT_TRUE(CAutostart::IsEnabled());
    ASSERT_TRUE(CAutostart::SetEnabled(false));
    EXPECT_TRUE(UserText().contains(QStringLiteral("\nHidden=true\n"))) << UserText().toStdString();
    EXPECT_FALSE(CAutostart::IsEnabled());
    ASSERT_TRUE(CAutostart::SetEnabled(true));
    EXPECT_FALSE(QFile::exists(CAutostart::UserEntry()));
    EXPECT_TRUE(CAutostart::IsEnabled());
}

TEST_F(AutostartTest, WithoutASystemEntryOnWritesAnEntryOfItsOwn)
{
    EXPECT_FALSE(CAutostart::IsEnabled());
    ASSERT_TRUE(CAutostart::SetEnabled(true));
    const QString text = UserText();
    EXPECT_TRUE(text.contains(QStringLiteral("--hidden"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Hidden=true")));
    EXPECT_TRUE(CAutostart::IsEnabled());
    ASSERT_TRUE(CAutostart::SetEnabled(false));
    EXPECT_FALSE(CAutostart::IsEnabled());
}

TEST_F(AutostartTest, AFolderInTheWayIsReportedAndARelativeConfigHomeIsIgnored)
{
    InstallSystemEntry();
    // Where the entry belongs there is a folder: nothing can be written.
    QDir().mkpath(CAutostart::UserEntry() + QStringLiteral("/x"));
    EXPECT_FALSE(CAutostart::SetEnabled(false));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(CAutostart::UserEntry(),
              QDir::homePath() + QStringLiteral("/.config/autostart/vesk-autostart.desktop"));
}

TEST_F(AutostartTest, PreferencesOkAppliesTheSwitchAndCancelOrEscapeLeaveIt)
{
    InstallSystemEntry();
    for (const char* how : {"cancel", "escape", "ok"})
    {
        SCOPED_TRACE(how);
        CPreferencesDlg dialog;
        dialog.show();
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("autostart"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        box->setChecked(false);
        if (std::string(how) == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(how)),
                              Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(CAutostart::IsEnabled(), std::string(how) != "ok");
    }
}

TEST(Keyboard, TheProxyDialogIsWalkedInTheOrderItIsSeen)
{
    CClientTestApp::Ensure();
    CProxySettingsDlg dialog(CFakeEngine::Get().Settings());
    QStringList order;
    QWidget* widget = dialog.findChild<QWidget*>(QStringLiteral("useProxy"));
    do
    {
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty())
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != nullptr && widget != dialog.findChild<QWidget*>(QStringLiteral("useProxy")));
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(),
              "useProxy address port userId password ok cancel");
}

TEST(HeadlineNotification, NamesTheFirstOneOrTwoTitlesAsPlainTextThenHowManyMore)
{
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, ""},
        {{"Fares to Oslo"}, "Fares to Oslo"},
        {{"Fares to Oslo", "Gate change"}, "Fares to Oslo\nGate change"},
        // Each title keeps its own punctuation and gets none added.
        {{"Book by Sunday.", "Gate change: B12.", "Club news", "Seats"},
         "Book by Sunday.\nGate change: B12.\nAnd 2 more."},
        {{"A", "B", "C"}, "A\nB\nAnd 1 more."},
        // The texts are HTML for the page: the notification says what the
        // page shows, tags and entities resolved, never as markup.
        {{"<b>50% off</b> &amp; more", "<script>x()</script>Seats"}, "50% off & more\nSeats"},
        {{"  spread\n over   lines "}, "spread over lines"},
        {{"", "<br>", "Only one"}, "Only one"},
    };
    for (const auto& [texts, body] : cases)
    {
        SCOPED_TRACE(body);
        EXPECT_EQ(CDesktopNotification::HeadlineBody(texts).toStdString(), body);
    }
    // However long and many the titles, the body stays short.
    const QString longBody =
        CDesktopNotification::HeadlineBody(std::vector<std::string>(1000, std::string(500, 'x')));
    EXPECT_LE(longBody.size(), 2 * 80 + 20);
    EXPECT_TRUE(longBody.endsWith(QStringLiteral("\nAnd 998 more."))) << longBody.toStdString();
}

// The image as drawn over black, where it has transparent parts.
QImage OnBlack(const QImage& image)
{
    QImage pixels = image;
    pixels.setDevicePixelRatio(1.0); // an "@2x" file loads with ratio 2
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::black);
    QPainter painter(&flat);
    painter.drawImage(0, 0, pixels);
    return flat;
}

TEST(Artwork, AboveRatioOneTheDoubleFileIsDrawn)
{
    CClientTestApp::Ensure();
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(488));
    const QImage plain = OnBlack(CClientResources::Bitmap(488).toImage());
    const QImage sharp = OnBlack(CClientResources::DoubleBitmap(488).toImage());
    ASSERT_EQ(sharp.size(), plain.size() * 2);
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
    {
        SCOPED_TRACE(ratio);
        EXPECT_EQ(bitmap.For(ratio).devicePixelRatio(), ratio > 1 ? 2.0 : 1.0);
        // Drawn into a device of that ratio, as a window on such a screen.
        QImage target((QSizeF(bitmap.Size()) * ratio).toSize(), QImage::Format_RGB32);
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::black);
        {
            QPainter painter(&target);
            bitmap.Draw(painter, QRect(QPoint(0, 0), bitmap.Size()));
        }
        const QImage expected =
            (ratio == 1.0 ? plain : sharp)
                .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        const QImage blurred =
            plain.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Per channel difference summed over the image.
        const auto distance = [&target](const QImage& other)
        {
            qint64 sum = 0;
            for (int y = 0; y < target.height(); ++y)
                for (int x = 0; x < target.width(); ++x)
                {
                    const QRgb a = target.pixel(x, y);
                    const QRgb b = other.pixel(x, y);
                    sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                           std::abs(qBlue(a) - qBlue(b));
                }
            return sum;
        };
        if (ratio == 2.0)
        {
            EXPECT_EQ(distance(sharp), 0);
        }
        if (ratio > 1.0)
        {
            EXPECT_LT(distance(expected), distance(blurred));
        }
    }
}

TEST(Keyboard, ReturnEnterAndSpaceClickTheFocusedButtonOrLink)
{
    CClientTestApp::Ensure();
    CButtonImage button;
    ASSERT_TRUE(button.LoadBitmaps(488, 496, 491));
    CHyperLinkText link;
    link.SetLink(QStringLiteral("About"), Qt::white, true);
    for (QAbstractButton* target :
         {static_cast<QAbstractButton*>(&button), static_cast<QAbstractButton*>(&link)})
    {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        {
            SCOPED_TRACE(key);
            QSignalSpy clicked(target, &QAbstractButton::clicked);
            QTest::keyClick(target, key);
            // Return clicks animated: after a short press.
            for (int i = 0; i < 100 && clicked.count() == 0; ++i)
                QTest::qWait(10);
            EXPECT_EQ(clicked.count(), 1);
        }
    }
}

} // namespace
} // namespace vesk::test
