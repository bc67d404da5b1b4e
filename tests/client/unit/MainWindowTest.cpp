#include "CClientTestApp.h"
#include "CFakeEngine.h"

#include "ClientIds.h"
#include "config/CConfiguration.h"
#include "links/CWebLinkCommands.h"
#include "page/CHeadlineHTMLControl.h"
#include "support/CTestEnvironment.h"
#include "text/CClientStrings.h"
#include "text/CTranslation.h"
#include "tray/CTaskbarNotificationIcon.h"
#include "tray/CTaskbarNotificationMenu.h"
#include "window/CEngineCallbacks.h"
#include "window/CMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace vesk::test
{
namespace
{
using vesk::client::CMainWindow;
using namespace vesk::client;

class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CClientTestApp::Ensure();
        CFakeEngine::Get().SetHtml("<p>page one</p>");
        window = std::make_unique<CMainWindow>(&CFakeEngine::Access);
        ASSERT_TRUE(window->OnInitDialog());
        CClientTestApp::ProcessEvents();
    }

    // Fires a callback from another thread, as the engine does, and lets
    // the window handle what it posted.
    void FireFromEngineThread(const std::string& callback, bool argument = false)
    {
        std::thread([&] { CFakeEngine::Get().Fire(callback, argument); }).join();
        CClientTestApp::ProcessEvents();
    }

    std::unique_ptr<CMainWindow> window;
};

struct StateCase
{
    const char* callback;
    const char* status;
    bool titleAsTip;
    int icon; // 0: unchanged from the normal state's 152
    int mode; // -1: unchanged from the preset mode 5
    bool reloads;
};

TEST_F(MainWindowTest, EveryStateCallbackSetsStatusTooltipIconModeAndPageAsTabled)
{
    const StateCase cases[] = {
        {"AsyncSetNormalState", "Ready", true, 152, 5, false},
        {"AsyncSetNewMessageState", "New headlines have arrived", false, 153, 5, false},
        {"AsyncSetHeadlineErrorState", "An error has occurred", false, 154, -1, false},
        {"AsyncSetCommErrorState", "Communication Error", false, 154, -1, false},
        {"AsyncNotRegistered", "Not registered", false, 154, 1, false},
        {"AsyncRequestRegisterForm", "Requesting Registration form", false, 154, 1, true},
        {"AsyncRegisterFormReady", "Register", false, 0, 4, true},
        {"AsyncRegisterFormSent", "Registering", false, 154, 1, true},
        {"AsyncRegisterSucceed", "Checking for headlines", false, 152, 5, true},
        {"AsyncRegisterFail", "Registration failed", false, 154, 1, true},
        {"AsyncRequestRegisterFormCommError", "Communication Error", false, 154, 2, true},
        {"AsyncConfirmInstallCommError", "Communication Error", false, 154, 3, true},
    };
    for (const StateCase& c : cases)
    {
        SCOPED_TRACE(c.callback);
        FireFromEngineThread("AsyncSetNormalState");
        CFakeEngine::Get().SetHtml(std::string("<p>") + c.callback + "</p>");
        CFakeEngine::Get().ClearCalls();
        FireFromEngineThread(c.callback);
        EXPECT_EQ(window->StatusText().toStdString(), c.status);
        const QString tip = c.titleAsTip ? CClientStrings::Get(CClientStrings::Title)
                                         : QString::fromLatin1(c.status);
        EXPECT_EQ(window->TrayIcon().Tooltip(), tip);
        EXPECT_EQ(window->TrayIcon().CurrentIconId(), c.icon == 0 ? 152 : c.icon);
        EXPECT_EQ(window->HeadlineControl()->NavigationMode(), c.mode < 0 ? 5 : c.mode);
        EXPECT_EQ(CFakeEngine::Get().Count("GetHTML"), c.reloads ? 1 : 0);
        if (c.reloads)
        {
            EXPECT_EQ(window->HeadlineControl()->Page(), std::string("<p>") + c.callback + "</p>");
        }
    }
}

TEST_F(MainWindowTest, RegisterFormReadyShowsTheHiddenWindow)
{
    window->hide();
    FireFromEngineThread("AsyncRegisterFormReady");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, UpdateReadyChangesNothing)
{
    FireFromEngineThread("AsyncSetNewMessageState");
    CFakeEngine::Get().ClearCalls();
    FireFromEngineThread("AsyncSetUpdateReady");
    EXPECT_EQ(window->StatusText().toStdString(), "New headlines have arrived");
    EXPECT_EQ(window->TrayIcon().CurrentIconId(), 153);
    EXPECT_TRUE(CFakeEngine::Get().Calls().empty());
}

// What the window showed since the trace had the given length: its state
// and headline lines, without their details.
QStringList ShownSince(qsizetype traceLength)
{
    QStringList shown;
    for (const QString& line : CClientTestApp::Trace().mid(traceLength).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("state ")) ||
            line.startsWith(QLatin1String("headlines ")))
            shown << line.section(QLatin1Char(' '), 0, 1);
    return shown;
}

TEST_F(MainWindowTest, CallbacksFromSeveralEngineThreadsAreShownInTheOrderTheyCame)
{
    const qsizetype before = CClientTestApp::Trace().size();
    // One after the other from different threads, none handled in between.
    const std::pair<const char*, bool> sent[] = {
        {"AsyncRequestRegisterForm", false}, {"AsyncRegisterFormReady", false},
        {"AsyncRegisterFormSent", false},    {"AsyncSetUpdateReady", false},
        {"AsyncRegisterSucceed", false},     {"AsyncOnHeadlineChange", true},
        {"AsyncSetCommErrorState", false},   {"AsyncSetNewMessageState", false}};
    for (const auto& call : sent)
        std::thread([&call] { CFakeEngine::Get().Fire(call.first, call.second); }).join();
    CClientTestApp::ProcessEvents();
    EXPECT_EQ(ShownSince(before),
              (QStringList{"state CMainWindow::OnSetRequestRegisterForm",
                           "state CMainWindow::OnSetRegisterFormReady",
                           "state CMainWindow::OnSetRegisterFormSent",
                           "state CMainWindow::OnSetRegisterSucceed", "headlines new=1",
                           "state CMainWindow::OnSetCommErrorState",
                           "state CMainWindow::OnSetNewMessageState"}));
    EXPECT_EQ(window->StatusText().toStdString(), "New headlines have arrived");
}

TEST_F(MainWindowTest, CallbacksAfterTheWindowIsGoneAreHarmless)
{
    // An engine thread calls now and then while the window goes, until the
    // engine has no client any more.
    std::atomic<int> fired = 0;
    std::thread engine(
        [&]
        {
            while (CFakeEngine::Get().Fire("AsyncSetCommErrorState"))
            {
                ++fired;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    ASSERT_TRUE(CClientTestApp::WaitUntil([&] { return fired > 10; }));
    // Calls queued but not yet handled when the window goes are dropped
    // with it.
    std::thread([] { CFakeEngine::Get().Fire("AsyncRegisterFormReady"); }).join();
    CFakeEngine::Get().Fire("AsyncOnHeadlineChange", true);
    CFakeEngine::Get().ClearCalls();
    window.reset();
    // The window stopped the engine it started: nothing calls it any more.
    engine.join();
    EXPECT_EQ(CFakeEngine::Get().Count("StopEngine"), 1);
    EXPECT_EQ(CFakeEngine::Get().Client(), nullptr);
    CClientTestApp::ProcessEvents();
}

TEST_F(MainWindowTest, ADetachedAdapterReachesTheWindowNoMore)
{
    FireFromEngineThread("AsyncSetNormalState");
    CEngineCallbacks callbacks(*window);
    callbacks.AsyncSetCommErrorState();
    callbacks.Detach();
    callbacks.AsyncRegisterFail();
    callbacks.AsyncOnHeadlineChange(true);
    const qsizetype before = CClientTestApp::Trace().size();
    CClientTestApp::ProcessEvents();
    // The call queued before the detach is shown; none after it.
    EXPECT_EQ(ShownSince(before), QStringList{"state CMainWindow::OnSetCommErrorState"});
}

TEST_F(MainWindowTest, ConnectNowIsOfferedOnlyWithTheAttentionIcon)
{
    const std::pair<const char*, bool> cases[] = {{"AsyncSetNormalState", false},
                                                  {"AsyncSetNewMessageState", false},
                                                  {"AsyncSetCommErrorState", true},
                                                  {"AsyncRegisterSucceed", false},
                                                  {"AsyncNotRegistered", true}};
    for (const auto& [callback, enabled] : cases)
    {
        SCOPED_TRACE(callback);
        FireFromEngineThread(callback);
        Q_EMIT window->TrayMenu().aboutToShow();
        EXPECT_EQ(window->TrayMenu().Action(CmdConnectNow)->isEnabled(), enabled);
    }
}

TEST_F(MainWindowTest, OpeningTheMenuClearsNewHeadlinesFirstAndShowsTheSoundSwitch)
{
    FireFromEngineThread("AsyncSetNewMessageState");
    CFakeEngine::Get().ClearCalls();
    Q_EMIT window->TrayMenu().aboutToShow();
    EXPECT_EQ(CFakeEngine::Get().Count("ClearNewMessageState"), 1);
    EXPECT_TRUE(window->TrayMenu().Action(CmdEnableSound)->isChecked());
    window->OnCommand(CmdEnableSound);
    Q_EMIT window->TrayMenu().aboutToShow();
    EXPECT_FALSE(window->TrayMenu().Action(CmdEnableSound)->isChecked());
    EXPECT_FALSE(vesk::common::CConfiguration::Instance().UserSettings().GetAudibleNotification());
}

TEST_F(MainWindowTest, SoundOnlyForNewHeadlinesWithTheSwitchOn)
{
    FireFromEngineThread("AsyncOnHeadlineChange", false);
    EXPECT_EQ(CClientTestApp::Trace().count(QStringLiteral("sound\n")), 0);
    FireFromEngineThread("AsyncOnHeadlineChange", true);
    EXPECT_EQ(CClientTestApp::Trace().count(QStringLiteral("sound\n")), 1);
    window->OnCommand(CmdEnableSound);
    FireFromEngineThread("AsyncOnHeadlineChange", true);
    EXPECT_EQ(CClientTestApp::Trace().count(QStringLiteral("sound\n")), 1);
    // The desktop notification comes with every batch of new headlines.
    EXPECT_EQ(CClientTestApp::Trace().count(QStringLiteral("notification ")), 2);
}

TEST_F(MainWindowTest, ConnectNowPollsAndWebLinksAskTheEngineForTheirType)
{
    CFakeEngine::Get().ClearCalls();
    window->OnCommand(CmdConnectNow);
    EXPECT_EQ(CFakeEngine::Get().Count("PollServer"), 1);
    window->OnCommand(CmdFlightTracker);
    EXPECT_EQ(CFakeEngine::Get().Count("GetInternetRequestURL\t5"), 1);
    window->OnCommand(CmdTellAFriend);
    window->OnCommand(CtlUpdateRegistration);
    // Their sessions are asked for on worker threads.
    EXPECT_TRUE(CClientTestApp::WaitUntil(
        [] { return CFakeEngine::Get().Count("GetInternetRequestURLWithSessionID") == 2; }));
    EXPECT_EQ(CFakeEngine::Get().Count("GetInternetRequestURLWithSessionID\t10\t"), 1);
    EXPECT_EQ(CFakeEngine::Get().Count("GetInternetRequestURLWithSessionID\t11\t"), 1);
}

// Accepts every message box as it opens, and keeps its text.
class CMessageBoxAnswerer
{
public:
    CMessageBoxAnswerer()
    {
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this]
                         {
                             for (QWidget* w : QApplication::topLevelWidgets())
                                 if (auto* box = qobject_cast<QMessageBox*>(w);
                                     box != nullptr && box->isVisible())
                                 {
                                     m_texts << box->text();
                                     box->accept();
                                 }
                         });
        m_timer.start(20);
    }
    const QStringList& Texts() const { return m_texts; }

private:
    QTimer m_timer;
    QStringList m_texts;
};

TEST_F(MainWindowTest, SessionPagesOpenOrTellWhenTheirAnswerComesAndAskOnceWhilePending)
{
    const QString unable = CClientStrings::Get(CClientStrings::UnableToConnect);
    const struct
    {
        int command;
        const char* answer; // null: the engine's address, "!": the engine throws
        CWebLinkCommands::Result result;
        const char* told; // the box's text, or the address handed to the browser
    } cases[] = {
        {CmdTellAFriend, nullptr, CWebLinkCommands::Opened,
         "https://www.example.com/link/10?a=1&disc=S1"},
        {CtlUpdateRegistration, nullptr, CWebLinkCommands::Opened,
         "https://www.example.com/link/11?a=1&disc=S1"},
        {CmdTellAFriend, "", CWebLinkCommands::Unavailable, nullptr},
        {CmdTellAFriend, "!", CWebLinkCommands::Failed,
         "Error opening the 'Tell a Friend' window."},
        {CtlUpdateRegistration, "!", CWebLinkCommands::Failed,
         "Error opening the Larkmoor Zerazori registration update page."},
    };
    const std::string opened = CTestEnvironment::Root() + "/opened.txt";
    const std::string log = CTestEnvironment::DataPath() + "/Vesk.log";
    std::vector<std::pair<int, CWebLinkCommands::Result>> finished;
    QObject::connect(&window->WebLinks(), &CWebLinkCommands::Finished,
                     [&](int command, CWebLinkCommands::Result result)
                     { finished.emplace_back(command, result); });
    CMessageBoxAnswerer boxes;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.told ? c.told : "unavailable");
        FireFromEngineThread("AsyncSetCommErrorState");
        CFakeEngine& engine = CFakeEngine::Get();
        engine.SetSessionAnswer(c.answer ? c.answer : "", c.answer == nullptr);
        engine.SetSessionThrows(c.answer != nullptr && std::string(c.answer) == "!");
        engine.HoldSessions(true);
        engine.ClearCalls();
        finished.clear();
        const int boxesBefore = boxes.Texts().size();
        window->OnCommand(c.command);
        ASSERT_TRUE(CClientTestApp::WaitUntil(
            [&] { return engine.Count("GetInternetRequestURLWithSessionID") == 1; }));
        // Clicked again while the answer is pending.
        window->OnCommand(c.command);
        EXPECT_TRUE(window->WebLinks().IsPending(c.command));
        engine.HoldSessions(false);
        ASSERT_TRUE(CClientTestApp::WaitUntil([&] { return !finished.empty(); }));
        CClientTestApp::WaitUntil([] { return false; }, 100);
        EXPECT_EQ(engine.Count("GetInternetRequestURLWithSessionID"), 1);
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0], std::make_pair(c.command, c.result));
        const QStringList told = boxes.Texts().mid(boxesBefore);
        switch (c.result)
        {
        case CWebLinkCommands::Opened:
            EXPECT_TRUE(told.isEmpty());
            EXPECT_TRUE(CClientTestApp::WaitUntil(
                [&]
                { return CTestEnvironment::ReadFile(opened).find(c.told) != std::string::npos; }));
            break;
        case CWebLinkCommands::Unavailable:
            EXPECT_EQ(told, QStringList{unable});
            // The window shows its normal state again.
            EXPECT_EQ(window->StatusText().toStdString(), "Ready");
            break;
        default:
            EXPECT_EQ(told, QStringList{QString::fromLatin1(c.told)});
            EXPECT_NE(CTestEnvironment::ReadFile(log).find(c.told), std::string::npos);
            break;
        }
    }
    CFakeEngine::Get().SetSessionAnswer("", true);
    CFakeEngine::Get().SetSessionThrows(false);
}

TEST_F(MainWindowTest, CloseHidesAndExitStopsTheEngineAndSavesTheWindow)
{
    CTaskbarNotificationIcon::OverrideTrayAvailable(true);
    window->show();
    window->move(40, 30);
    CClientTestApp::ProcessEvents();
    CFakeEngine::Get().ClearCalls();
    window->close();
    CTaskbarNotificationIcon::OverrideTrayAvailable(std::nullopt);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(CFakeEngine::Get().Count("StopEngine"), 0);
    window->OnCommand(CmdExit);
    EXPECT_EQ(CFakeEngine::Get().Count("StopEngine"), 1);
    EXPECT_FALSE(window->TrayIcon().IsAdded());
    const auto& config = vesk::common::CConfiguration::Instance();
    EXPECT_FALSE(config.UserSettings().GetMainWindowState());
    EXPECT_EQ(config.UserSettings().GetMainWindowLeft(), window->frameGeometry().left());
    EXPECT_EQ(config.UserSettings().GetMainWindowTop(), window->frameGeometry().top());
}

TEST_F(MainWindowTest, WithoutATrayClosingEndsTheProgramAndSavesTheWindowAsShown)
{
    CTaskbarNotificationIcon::OverrideTrayAvailable(false);
    window->show();
    CClientTestApp::ProcessEvents();
    CFakeEngine::Get().ClearCalls();
    window->close();
    CTaskbarNotificationIcon::OverrideTrayAvailable(std::nullopt);
    EXPECT_EQ(CFakeEngine::Get().Count("StopEngine"), 1);
    EXPECT_TRUE(window->IsShutDown());
    EXPECT_TRUE(vesk::common::CConfiguration::Instance().UserSettings().GetMainWindowState());
    // The quit that the shutdown posts may close the window.
    EXPECT_TRUE(window->close());
}

TEST(MainWindowPosition, SavedPositionIsClampedToTheDesktop)
{
    const QRect desktop(0, 0, 1024, 768);
    const struct
    {
        QPoint saved;
        QSize size;
        QPoint expected;
    } cases[] = {
        {{5000, 10}, {500, 300}, {0, 10}},    // beyond the right edge
        {{900, 10}, {500, 300}, {524, 10}},   // would stick out on the right
        {{-20, -5}, {500, 300}, {0, 0}},      // above and left of the desktop
        {{100, 700}, {500, 300}, {100, 468}}, // would stick out below
        {{0, 0}, {500, 300}, {0, 0}},         {{200, 100}, {500, 300}, {200, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMainWindow::ClampPosition(c.saved, c.size, desktop), c.expected)
            << c.saved.x() << "," << c.saved.y();
}

TEST(MainWindowStart, EngineFailureEndsTheProgramWithoutAWindow)
{
    CClientTestApp::Ensure();
    CFakeEngine::Get().SetStartThrows(true);
    CMainWindow window(&CFakeEngine::Access);
    // The message box is modal; answer it as soon as it opens.
    QTimer::singleShot(0,
                       []
                       {
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (auto* box = qobject_cast<QMessageBox*>(w))
                                   box->accept();
                       });
    EXPECT_FALSE(window.OnInitDialog());
    CFakeEngine::Get().SetStartThrows(false);
}

// A proxy password that is not whole cipher blocks, written before the
// configuration is first read: the window tells it once in the status line,
// in the user's language.
void ExpectTheDamagedSettingsNotice(const char* language, const char* word)
{
    const std::string data = CTestEnvironment::DataPath();
    std::filesystem::create_directories(data);
    CTestEnvironment::WriteFile(data + "/Vesk.dat", "[Settings]\nProxy Password=ABC\n");
    CClientTestApp::Ensure();
    vesk::client::CTranslation::Install(QString::fromLatin1(language),
                                        QStringLiteral(VESK_BINARY_DIR "/bin"));
    CMainWindow window(&CFakeEngine::Access);
    ASSERT_TRUE(window.OnInitDialog());
    auto* bar = window.findChild<QStatusBar*>(QStringLiteral("statusBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->currentMessage().contains(QString::fromUtf8(word)))
        << bar->currentMessage().toStdString();
    EXPECT_EQ(vesk::common::CConfiguration::Instance().TakeSettingsNotice(), "");
}

TEST(MainWindowStart, ADamagedSettingsFileIsToldOnceInTheStatusLine)
{
    ExpectTheDamagedSettingsNotice("en", "settings");
}

TEST(MainWindowStart, TheDamagedSettingsNoticeIsInGerman)
{
    ExpectTheDamagedSettingsNotice("de", "Einstellungen");
}

TEST(MainWindowStart, TheDamagedSettingsNoticeIsInFrench)
{
    ExpectTheDamagedSettingsNotice("fr", "réglages");
}

} // namespace
} // namespace vesk::test
