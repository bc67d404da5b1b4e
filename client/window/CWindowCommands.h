#pragma once

#include "engine/IEngine.h"

#include <QObject>
#include <QPointer>

namespace vesk::client
{

class CDesktopSession;
class CMainWindow;
class CProxySettingsDlg;
class CTaskbarNotificationIcon;
class CTaskbarNotificationMenu;
class CWebLinkCommands;

// What the commands of the window's links and the tray menu do: About and
// Help, the sound switch, Connect Now, the proxy settings, the login-start
// switch and the preferences, Open and Exit; any other command opens its web
// link. Also brings the tray menu's items up to date before it opens.
class CWindowCommands : public QObject
{
    Q_OBJECT
public:
    CWindowCommands(CMainWindow& window, vesk::common::EngineAccessor engine,
                    CDesktopSession& session, CWebLinkCommands& webLinks,
                    CTaskbarNotificationMenu& menu, const CTaskbarNotificationIcon& icon);

    void Run(int commandId);
    // Exit: the program shuts down.
    void Exit();
    // The sound switch as the user saved it.
    void ReadSoundSwitch();
    bool SoundEnabled() const { return m_soundEnabled; }
    // The menu's switches and enabled items as things stand.
    void UpdateMenu();

private:
    void OnClickAbout();
    void OnClickHelp();
    void OnClickEnableSound();
    void OnClickConnectNow();
    void OnClickProxySettings();
    // Where the dialogs of a command open: over the window while it shows.
    QWidget* DialogParent() const;

    CMainWindow& m_window;
    vesk::common::EngineAccessor m_engine;
    CDesktopSession& m_session;
    CWebLinkCommands& m_webLinks;
    CTaskbarNotificationMenu& m_menu;
    const CTaskbarNotificationIcon& m_icon;
    QPointer<CProxySettingsDlg> m_proxyDialog;
    bool m_soundEnabled = true;
    bool m_helpUnavailable = false;
};

} // namespace vesk::client
