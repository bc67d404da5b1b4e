#include "CClientTestApp.h"

#include "CFakeEngine.h"
#include "VeskUserVersion.h"
#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "support/CTestEnvironment.h"
#include "window/CAboutWindow.h"
#include "window/CProxySettingsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace vesk::test
{
namespace
{
using vesk::client::CProxySettingsDlg;
using vesk::common::CConfiguration;

template <typename T> T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class ProxySettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CClientTestApp::Ensure();
        CConfiguration& config = CConfiguration::Instance();
        config.UserSettings().SetUseProxy(false);
        config.UserSettings().SetProxyAddress("proxy.example");
        config.UserSettings().SetProxyPort("");
    }
};

TEST_F(ProxySettingsTest, OkNeedsAChangeAndWithTheProxyTickedAnAddressAndPort)
{
    CProxySettingsDlg dialog(CFakeEngine::Get().Settings());
    auto* ok = Child<QPushButton>(dialog, "ok");
    auto* use = Child<QCheckBox>(dialog, "useProxy");
    auto* port = Child<QLineEdit>(dialog, "port");
    auto* address = Child<QLineEdit>(dialog, "address");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(address->isEnabled());
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_TRUE(address->isEnabled());
    EXPECT_FALSE(ok->isEnabled()); // port still empty
    QTest::keyClicks(port, QStringLiteral("80x80"));
    EXPECT_EQ(port->text(), QStringLiteral("8080")); // digits only
    EXPECT_TRUE(ok->isEnabled());
    address->selectAll();
    QTest::keyClick(address, Qt::Key_Delete);
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(ProxySettingsTest, OkStoresEverythingWhenTickedAndOnlyTheFlagWhenNot)
{
    {
        CProxySettingsDlg dialog(CFakeEngine::Get().Settings());
        QTest::mouseClick(Child<QCheckBox>(dialog, "useProxy"), Qt::LeftButton);
        QTest::keyClicks(Child<QLineEdit>(dialog, "port"), QStringLiteral("3128"));
        QTest::keyClicks(Child<QLineEdit>(dialog, "userId"), QStringLiteral("ann"));
        QTest::keyClicks(Child<QLineEdit>(dialog, "password"), QStringLiteral("s3cret"));
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const CConfiguration& config = CConfiguration::Instance();
    EXPECT_TRUE(config.UserSettings().GetUseProxy());
    EXPECT_EQ(config.UserSettings().GetProxyAddress(), "proxy.example");
    EXPECT_EQ(config.UserSettings().GetProxyPort(), "3128");
    EXPECT_EQ(config.UserSettings().GetProxyUserID(), "ann");
    EXPECT_EQ(config.UserSettings().GetProxyPassword(), "s3cret");
    {
        CProxySettingsDlg dialog(CFakeEngine::Get().Settings());
        QTest::mouseClick(Child<QCheckBox>(dialog, "useProxy"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    }
    EXPECT_FALSE(config.UserSettings().GetUseProxy());
    EXPECT_EQ(config.UserSettings().GetProxyAddress(), "proxy.example");
    EXPECT_EQ(config.UserSettings().GetProxyPort(), "3128");
    const std::string data = CTestEnvironment::ReadFile(config.Paths().GetConfiguration2Filename());
    EXPECT_NE(data.find("Use Proxy Settings=FALSE"), std::string::npos) << data;
}

TEST_F(ProxySettingsTest, CancelStoresNothing)
{
    CProxySettingsDlg dialog(CFakeEngine::Get().Settings());
    QTest::mouseClick(Child<QCheckBox>(dialog, "useProxy"), Qt::LeftButton);
    QTest::keyClicks(Child<QLineEdit>(dialog, "port"), QStringLiteral("1"));
    QTest::mouseClick(Child<QPushButton>(dialog, "cancel"), Qt::LeftButton);
    EXPECT_FALSE(CConfiguration::Instance().UserSettings().GetUseProxy());
    EXPECT_EQ(CConfiguration::Instance().UserSettings().GetProxyPort(), "");
}

TEST_F(ProxySettingsTest, AFailedSaveIsToldToTheUser)
{
    vesk::common::CFileSystem::SetFaultHook(
        [](vesk::common::CFileSystem::Operation operation, const char* path)
        {
            const bool settings = std::string(path).find("Vesk.dat") != std::string::npos;
            return settings && operation == vesk::common::CFileSystem::Operation::Rename ? ENOSPC
                                                                                         : 0;
        });
    QString told;
    // The warning is modal: read and close it once it shows.
    std::function<void()> closeWarning = [&]
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        {
            told = box->text();
            box->accept();
            return;
        }
        QTimer::singleShot(20, closeWarning);
    };
    QTimer::singleShot(20, closeWarning);
    {
        CProxySettingsDlg dialog(CFakeEngine::Get().Settings());
        QTest::mouseClick(Child<QCheckBox>(dialog, "useProxy"), Qt::LeftButton);
        QTest::keyClicks(Child<QLineEdit>(dialog, "port"), QStringLiteral("3128"));
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    }
    vesk::common::CFileSystem::SetFaultHook(nullptr);
    EXPECT_TRUE(told.contains(QStringLiteral("could not be saved"))) << told.toStdString();
    // In effect for this run, not stored for the next one.
    EXPECT_EQ(CConfiguration::Instance().UserSettings().GetProxyPort(), "3128");
    EXPECT_EQ(CConfiguration::CreateDetached()->UserSettings().GetProxyPort(), "");
}

TEST(AboutWindow, ShowsTheVersionAndTheNoticeCentred)
{
    CClientTestApp::Ensure();
    vesk::client::CAboutWindow about;
    // The user's version text: the engine's padded form carries the same
    // numbers ("1.5.5" and "1.05.005").
    EXPECT_EQ(about.VersionLine().toStdString(), std::string("Version: ") + VESK_USER_VERSION);
    const auto numbers = [](const std::string& text)
    {
        std::vector<int> parts;
        for (const QString& part : QString::fromStdString(text).split(QLatin1Char('.')))
            parts.push_back(part.toInt());
        return parts;
    };
    EXPECT_EQ(numbers(CConfiguration::Instance().GetVersion()), numbers(VESK_USER_VERSION));
    EXPECT_FALSE(about.NoticeLine().isEmpty());
    for (const char* name : {"versionLine", "noticeLine", "ok"})
    {
        auto* child = Child<QWidget>(about, name);
        EXPECT_NEAR(child->geometry().center().x(), about.width() / 2, 1) << name;
    }
}

} // namespace
} // namespace vesk::test
