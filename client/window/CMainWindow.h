#pragma once

#include "engine/IEngine.h"
#include "window/CStateTable.h"
#include "window/CWindowBase.h"

#include <QSystemTrayIcon>

#include <memory>

namespace vesk::client
{

class CDesktopNotification;
class CDesktopSession;
class CEngineCallbacks;
class CFocusChain;
class CHeadlineHTMLControl;
class CMainWindowControls;
class CNotificationSound;
class CStatusBarControl;
class CTaskbarNotificationIcon;
class CTaskbarNotificationMenu;
class CTrayHostWait;
class CWindowActivation;
class CWebLinkCommands;
class CWindowCommands;

// The client's only top-level window: the engine's page, the web-link
// buttons and text links (CMainWindowControls), and the status bar. The
// engine's callbacks reach it through CEngineCallbacks as queued calls of its
// handlers, which update the status text, the tray icon and tooltip, the page
// and the navigation mode; the links, buttons and tray menu items run their
// commands through CWindowCommands. Closing it only hides it.
class CMainWindow : public CWindowBase
{
    Q_OBJECT
public:
    // engine: how the window reaches the engine it starts and drives.
    explicit CMainWindow(vesk::common::EngineAccessor engine, QWidget* parent = nullptr);
    ~CMainWindow() override;

    // Builds the controls and the tray icon and starts the engine; false
    // when the program has to end (quit is already posted).
    bool OnInitDialog();
    void ShutdownVesk(bool fEndSession);
    // A second start of the program asks for the window, with the startup
    // id its launcher gave it (or none).
    void ActivateFromOtherInstance(const QString& startupId = QString());
    // Starts in the tray whatever the saved window state says, and leaves
    // that saved state alone unless the window is shown meanwhile (the start
    // with the desktop session).
    void SetStartHidden(bool hidden) { m_startHidden = hidden; }
    // Shows the window, restored and in front.
    void ShowAndRestore();
    // A critical message, over the window while it shows.
    void ShowError(const QString& text);

    // What the engine reports, on the window's thread: the page reloaded
    // and, for new headlines, the sound and the desktop notification; each
    // state its row of the state table (status text, tooltip, tray icon,
    // navigation mode, page).
    void OnHeadlineChange(bool newHeadlines);
    void OnState(CStateTable::State state);

    // Where a saved position puts a window of that size on the desktop.
    static QPoint ClampPosition(const QPoint& saved, const QSize& size, const QRect& desktop);

    QString StatusText() const;
    const CTaskbarNotificationIcon& TrayIcon() const { return *m_trayIcon; }
    CTaskbarNotificationMenu& TrayMenu() const { return *m_trayMenu; }
    CHeadlineHTMLControl* HeadlineControl() const { return m_headlineControl; }
    bool IsShutDown() const { return m_shutDown; }
    CWebLinkCommands& WebLinks() const { return *m_webLinks; }

public Q_SLOTS:
    void OnCommand(int commandId);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool CreateControls();
    void CreateTrayIcon();
    void RestorePosition();
    void StartEngine();
    void ApplyState(const CStateTable::Row& row);
    void SetStatusText(const QString& text);
    void ReloadPage();
    // The sign-up form is ready: shown, unless this is a session start into
    // a tray, which announces it once instead.
    void ShowSignUp();
    // A tray host is there, or a session start still waits for one.
    bool TrayExpected() const;
    void ClearNewMessageState();
    void OnHeadlineControlInitialized();
    void OnTaskbarNotificationCallback(QSystemTrayIcon::ActivationReason reason);
    void ShowTaskbarNotificationMenu();

    vesk::common::EngineAccessor m_engine;
    // What the engine calls; it outlives every call the engine makes (the
    // window stops a running engine before it goes).
    std::unique_ptr<CEngineCallbacks> m_callbacks;
    CHeadlineHTMLControl* m_headlineControl = nullptr; // child widgets: owned by the window
    CStatusBarControl* m_statusBar = nullptr;
    std::unique_ptr<CTaskbarNotificationMenu> m_trayMenu;
    std::unique_ptr<CTaskbarNotificationIcon> m_trayIcon;
    std::unique_ptr<CNotificationSound> m_sound;
    std::unique_ptr<CDesktopNotification> m_notification;
    CFocusChain* m_focusChain;       // owned by the window
    CDesktopSession* m_session;      // owned by the window
    CWebLinkCommands* m_webLinks;    // owned by the window
    CTrayHostWait* m_trayWait;       // owned by the window
    CWindowActivation* m_activation; // owned by the window
    CMainWindowControls* m_controls; // owned by the window
    CWindowCommands* m_commands;     // owned by the window
    bool m_pageReady = false;
    bool m_startHidden = false;
    bool m_shownOnce = false;
    bool m_engineStarted = false;
    bool m_shutDown = false;
};

} // namespace vesk::client
