#include "window/CMainWindow.h"

#include "CClientResources.h"
#include "CClientTrace.h"
#include "ClientIds.h"
#include "desktop/CDesktopSession.h"
#include "desktop/CWindowActivation.h"
#include "diagnostics/CVeskLogger.h"
#include "keyboard/CFocusChain.h"
#include "keyboard/CKeyboardConventions.h"
#include "links/CWebLinkCommands.h"
#include "page/CHeadlineHTMLControl.h"
#include "text/CClientStrings.h"
#include "tray/CDesktopNotification.h"
#include "tray/CNotificationSound.h"
#include "tray/CTaskbarNotificationIcon.h"
#include "tray/CTaskbarNotificationMenu.h"
#include "tray/CTrayHostWait.h"
#include "window/CDialogUnits.h"
#include "window/CEngineCallbacks.h"
#include "window/CMainWindowControls.h"
#include "window/CStatusBarControl.h"
#include "window/CWindowCommands.h"
#include <QShowEvent>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QScreen>
#include <string_view>

namespace vesk::client
{
using vesk::common::CVeskLogger;
using vesk::common::SeverityNote;

namespace
{
// The configuration's notice about a damaged settings file, in English.
constexpr const char* kSettingsResetNotice =
    QT_TRANSLATE_NOOP("vesk::client::CMainWindow",
                      "Some saved settings were damaged and have been reset; see the log.");
static_assert(std::string_view(kSettingsResetNotice) ==
              vesk::common::IClientSettings::DamagedNotice);

constexpr int StatusBarHeight = 20;
} // namespace

CMainWindow::CMainWindow(vesk::common::EngineAccessor engine, QWidget* parent)
    : CWindowBase(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_engine(engine), m_callbacks(std::make_unique<CEngineCallbacks>(*this)),
      m_trayMenu(std::make_unique<CTaskbarNotificationMenu>()),
      m_trayIcon(std::make_unique<CTaskbarNotificationIcon>()),
      m_sound(std::make_unique<CNotificationSound>()),
      m_notification(std::make_unique<CDesktopNotification>()),
      m_focusChain(new CFocusChain(*this)), m_session(new CDesktopSession(*m_notification, this)),
      m_webLinks(new CWebLinkCommands(engine, this)), m_trayWait(new CTrayHostWait(this)),
      m_activation(new CWindowActivation(*this)), m_controls(new CMainWindowControls(*this)),
      m_commands(
          new CWindowCommands(*this, engine, *m_session, *m_webLinks, *m_trayMenu, *m_trayIcon))
{
    setObjectName(QStringLiteral("mainWindow"));
    setFixedSize(CDialogUnits::ToPixels(QSize(335, 236)));
    connect(m_trayMenu.get(), &CTaskbarNotificationMenu::Command, this, &CMainWindow::OnCommand,
            Qt::QueuedConnection);
    connect(m_trayMenu.get(), &QMenu::aboutToShow, this, &CMainWindow::ShowTaskbarNotificationMenu);
    connect(m_trayIcon.get(), &CTaskbarNotificationIcon::Activated, this,
            &CMainWindow::OnTaskbarNotificationCallback, Qt::QueuedConnection);
    connect(m_controls, &CMainWindowControls::Command, this, &CMainWindow::OnCommand);
    connect(m_notification.get(), &CDesktopNotification::Clicked, this,
            [this] { OnCommand(CmdOpen); });
    connect(
        m_webLinks, &CWebLinkCommands::LinkUnavailable, this,
        [this] { OnState(CStateTable::Normal); }, Qt::QueuedConnection);
    // No tray host came: the window is the only way in.
    connect(m_trayWait, &CTrayHostWait::TimedOut, this,
            [this]
            {
                if (!m_shutDown && !m_shownOnce)
                    ShowAndRestore();
            });
}

CMainWindow::~CMainWindow()
{
    // Nothing the engine still sends reaches the window from here on, and
    // an engine left running stops before the callbacks it holds go.
    m_callbacks->Detach();
    if (m_engineStarted && !m_shutDown)
    {
        try
        {
            m_engine().StopEngine();
        }
        catch (...)
        {
            CVeskLogger("CMainWindow::~CMainWindow").LogException();
        }
    }
    qApp->removeEventFilter(this);
}

bool CMainWindow::OnInitDialog()
{
    setWindowIcon(CClientResources::Icon(IconProgram));
    setWindowTitle(CClientStrings::Get(CClientStrings::Title));
    const bool guiFailure = !CreateControls() || !m_controls->Create();
    if (!guiFailure)
        m_controls->SetUpKeyboardAndNames(*m_headlineControl, *m_statusBar, *m_focusChain);
    CreateTrayIcon();
    RestorePosition();
    m_commands->ReadSoundSwitch();
    qApp->installEventFilter(this);
    qApp->installEventFilter(new CKeyboardConventions(this));
    if (guiFailure)
    {
        const char* text = QT_TR_NOOP(
            "Critical VESK! GUI components failed to initialize. Program shutting down.");
        CVeskLogger("CMainWindow::OnInitDialog").LogEvent("%s\n", text);
        ShowError(tr(text));
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
    StartEngine();
    return m_engineStarted;
}

bool CMainWindow::CreateControls()
{
    m_headlineControl = new CHeadlineHTMLControl(m_engine, this);
    connect(m_headlineControl, &CHeadlineHTMLControl::Initialized, this,
            &CMainWindow::OnHeadlineControlInitialized);
    connect(
        m_headlineControl, &CHeadlineHTMLControl::LinkUnavailable, this,
        [this] { OnState(CStateTable::Normal); }, Qt::QueuedConnection);
    bool ok = m_headlineControl->Create(CDialogUnits::ToPixels(QRect(5, 35, 240, 135)),
                                        CtlHeadlineControl);
    if (!ok)
        CVeskLogger("CMainWindow::OnInitDialog").LogEvent("Could not create headline control");
    m_statusBar = new CStatusBarControl(this);
    m_statusBar->setGeometry(0, height() - StatusBarHeight, width(), StatusBarHeight);
    return ok;
}

void CMainWindow::CreateTrayIcon()
{
    m_trayIcon->SetTooltip(windowTitle());
    m_trayIcon->SetIcon(IconNormal);
    m_trayIcon->Add(m_trayMenu.get());
    if (m_startHidden)
        m_trayWait->Start();
}

bool CMainWindow::TrayExpected() const
{
    return CTaskbarNotificationIcon::IsTrayAvailable() || m_trayWait->IsWaiting();
}

QPoint CMainWindow::ClampPosition(const QPoint& saved, const QSize& size, const QRect& desktop)
{
    const auto clamp = [](int value, int start, int extent, int span)
    {
        const int end = start + extent; // one past the desktop's last pixel
        if (value < start || value > end)
            return start;
        if (value > start && value > end - span)
            return end - span;
        return value;
    };
    return {clamp(saved.x(), desktop.x(), desktop.width(), size.width()),
            clamp(saved.y(), desktop.y(), desktop.height(), size.height())};
}

void CMainWindow::RestorePosition()
{
    const vesk::common::IClientSettings& config = m_engine().Settings();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen != nullptr ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    move(ClampPosition({config.GetMainWindowLeft(), config.GetMainWindowTop()},
                       frameGeometry().size(), desktop));
}

void CMainWindow::StartEngine()
{
    try
    {
        m_engine().StartEngine(m_callbacks.get());
        m_engineStarted = true;
        // A damaged settings file found at start: said once, over the status
        // pane for a while (the log has the details).
        const std::string notice = m_engine().Settings().TakeSettingsNotice();
        if (!notice.empty() && m_statusBar != nullptr)
            m_statusBar->showMessage(notice == kSettingsResetNotice
                                         ? tr(kSettingsResetNotice)
                                         : QString::fromStdString(notice),
                                     30000);
    }
    catch (...)
    {
        const char* text =
            QT_TR_NOOP("VESK! engine failed to initialize properly. Program shutting down.");
        CVeskLogger log("CMainWindow::OnInitDialog");
        log.LogException("%s\n", text);
        ShowError(tr(text));
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

bool CMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        ClearNewMessageState();
    return CWindowBase::event(event);
}

void CMainWindow::OnState(CStateTable::State state)
{
    ApplyState(CStateTable::Of(state));
}

void CMainWindow::ApplyState(const CStateTable::Row& row)
{
    try
    {
        // The mode first, so that it holds even when a later step fails.
        if (row.mode != CStateTable::Unchanged)
            m_headlineControl->SetNavigationMode(row.mode);
        const QString status = CClientStrings::Get(row.status);
        SetStatusText(status);
        m_trayIcon->SetTooltip(row.titleAsTip ? windowTitle() : status);
        if (row.icon != CStateTable::Unchanged)
            m_trayIcon->SetIcon(row.icon);
        if (row.reload)
            ReloadPage();
        if (row.show)
            ShowSignUp();
        CClientTrace::Write(
            QStringLiteral("state %1 status=%2 tooltip=%3 icon=%4 mode=%5")
                .arg(QString::fromLatin1(row.handler), StatusText(), m_trayIcon->Tooltip())
                .arg(m_trayIcon->CurrentIconId())
                .arg(m_headlineControl->NavigationMode()));
    }
    catch (...)
    {
        CVeskLogger(row.handler).LogException();
    }
}

void CMainWindow::SetStatusText(const QString& text)
{
    if (m_statusBar != nullptr && !text.isEmpty())
        m_statusBar->SetPaneText(text);
}

QString CMainWindow::StatusText() const
{
    return m_statusBar != nullptr ? m_statusBar->PaneText() : QString();
}

void CMainWindow::ReloadPage()
{
    if (m_pageReady)
        m_headlineControl->Load(m_engine().GetHTML());
}

void CMainWindow::ShowAndRestore()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CMainWindow::ShowSignUp()
{
    if (!m_startHidden || m_shownOnce || !TrayExpected())
    {
        ShowAndRestore();
        return;
    }
    // A session start of an installation not signed up yet: the form waits
    // behind the attention icon instead of popping up at every login.
    m_trayIcon->SetIcon(IconAttention);
    m_session->AnnounceSignUp();
}

void CMainWindow::ClearNewMessageState()
{
    if (!m_engineStarted || m_shutDown)
        return;
    try
    {
        m_engine().ClearNewMessageState();
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::ClearNewMessageState").LogException();
    }
}

void CMainWindow::OnHeadlineControlInitialized()
{
    try
    {
        m_pageReady = true;
        ReloadPage();
        // Without a tray host the window is the only way in.
        const bool visible = !m_startHidden && m_engine().Settings().GetMainWindowState();
        if (visible || !TrayExpected())
            show();
        else
            hide();
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnHeadlineControlInitialized")
            .LogException("Exception caught in CMainWindow::OnHeadlineControlInitialized(NMHDR* "
                          "pNMHDR, LRESULT* pResult).");
    }
}

void CMainWindow::OnHeadlineChange(bool newHeadlines)
{
    try
    {
        ReloadPage();
        CClientTrace::Write(QStringLiteral("headlines new=%1").arg(newHeadlines ? 1 : 0));
        if (!newHeadlines)
            return;
        if (m_commands->SoundEnabled())
            m_sound->Play();
        m_notification->Show(CClientStrings::Get(CClientStrings::NewHeadlines),
                             CDesktopNotification::HeadlineBody(m_engine().GetNewHeadlineTexts()));
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnHeadlineChange").LogException();
    }
}

void CMainWindow::OnTaskbarNotificationCallback(QSystemTrayIcon::ActivationReason reason)
{
    try
    {
        switch (reason)
        {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            QMetaObject::invokeMethod(
                this, [this] { OnCommand(CmdOpen); }, Qt::QueuedConnection);
            ClearNewMessageState();
            break;
        case QSystemTrayIcon::MiddleClick:
            ClearNewMessageState();
            break;
        default:
            // The menu's own opening clears the state (ShowTaskbarNotificationMenu).
            break;
        }
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnTaskbarNotificationCallback")
            .LogException("Exception caught in CMainWindow::OnTaskbarNotificationCallback(WPARAM "
                          "wParam, LPARAM lParam).");
    }
}

void CMainWindow::ShowTaskbarNotificationMenu()
{
    ClearNewMessageState();
    m_commands->UpdateMenu();
}

void CMainWindow::OnCommand(int commandId)
{
    m_commands->Run(commandId);
}

void CMainWindow::ActivateFromOtherInstance(const QString& startupId)
{
    ShowAndRestore();
    m_activation->Activate(startupId);
}

void CMainWindow::ShutdownVesk(bool fEndSession)
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    try
    {
        m_engine().StopEngine();
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::ShutdownVesk")
            .LogException("CMainWindow::ShutdownVesk(bool fEndSession) failed during call to "
                          "CEngine::StopEngine().");
    }
    try
    {
        vesk::common::IClientSettings& config = m_engine().Settings();
        if (!m_startHidden || m_shownOnce)
            config.SetMainWindowState(isVisible());
        config.SetMainWindowLeft(frameGeometry().left());
        config.SetMainWindowTop(frameGeometry().top());
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::ShutdownVesk")
            .LogException("Could not save window state on exit.");
    }
    m_trayIcon->Remove();
    if (!fEndSession)
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    CVeskLogger("CMainWindow::ShutdownVesk", SeverityNote).LogEvent("Exiting application\n");
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click anywhere in the window counts as the user having seen the
    // new headlines.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        ClearNewMessageState();
    return CWindowBase::eventFilter(watched, event);
}

void CMainWindow::closeEvent(QCloseEvent* event)
{
    // The quit that follows the shutdown closes the windows: let it.
    if (m_shutDown)
    {
        event->accept();
        return;
    }
    event->ignore();
    // Without a notification area nothing would bring the window back:
    // closing it ends the program, as Exit does.
    if (!CTaskbarNotificationIcon::IsTrayAvailable())
    {
        m_commands->Exit();
        return;
    }
    hide();
    m_session->AnnounceKeepsRunning();
}

void CMainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The tray menu, also where there is no tray.
    m_trayMenu->popup(event->globalPos());
}

bool CMainWindow::focusNextPrevChild(bool next)
{
    return m_focusChain->Move(next) || CWindowBase::focusNextPrevChild(next);
}

void CMainWindow::showEvent(QShowEvent* event)
{
    m_shownOnce = true;
    CWindowBase::showEvent(event);
}

void CMainWindow::paintEvent(QPaintEvent* event)
{
    CWindowBase::paintEvent(event);
    if (m_headlineControl != nullptr)
        m_controls->Paint(*m_headlineControl);
}

void CMainWindow::ShowError(const QString& text)
{
    QMessageBox::critical(isVisible() ? this : nullptr, windowTitle(), text);
}

} // namespace vesk::client
