#include "window/CWindowCommands.h"

#include "CClientTrace.h"
#include "ClientIds.h"
#include "desktop/CAutostart.h"
#include "desktop/CDesktopSession.h"
#include "diagnostics/CVeskLogger.h"
#include "links/CExternalBrowser.h"
#include "links/CWebLinkCommands.h"
#include "page/CHeadlineHTMLControl.h"
#include "text/CTranslation.h"
#include "tray/CTaskbarNotificationIcon.h"
#include "tray/CTaskbarNotificationMenu.h"
#include "window/CAboutWindow.h"
#include "window/CMainWindow.h"
#include "window/CProxySettingsDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

namespace vesk::client
{
using vesk::common::CVeskLogger;

CWindowCommands::CWindowCommands(CMainWindow& window, vesk::common::EngineAccessor engine,
                                 CDesktopSession& session, CWebLinkCommands& webLinks,
                                 CTaskbarNotificationMenu& menu,
                                 const CTaskbarNotificationIcon& icon)
    : QObject(&window), m_window(window), m_engine(engine), m_session(session),
      m_webLinks(webLinks), m_menu(menu), m_icon(icon)
{
}

void CWindowCommands::Run(int commandId)
{
    switch (commandId)
    {
    case CtlAbout:
        OnClickAbout();
        break;
    case CtlHelp:
        OnClickHelp();
        break;
    case CmdEnableSound:
        OnClickEnableSound();
        break;
    case CmdConnectNow:
        OnClickConnectNow();
        break;
    case CmdOpen:
        m_window.ShowAndRestore();
        break;
    case CmdExit:
        Exit();
        break;
    case CmdProxySettings:
        OnClickProxySettings();
        break;
    case CmdAutostart:
        m_session.ToggleAutostart(DialogParent());
        break;
    case CmdPreferences:
        m_session.ShowPreferences(DialogParent());
        break;
    default:
        m_webLinks.Open(commandId);
        break;
    }
}

QWidget* CWindowCommands::DialogParent() const
{
    return m_window.isVisible() ? &m_window : nullptr;
}

void CWindowCommands::ReadSoundSwitch()
{
    m_soundEnabled = m_engine().Settings().GetAudibleNotification();
}

void CWindowCommands::UpdateMenu()
{
    m_menu.UpdateStates(m_soundEnabled, m_icon.CurrentIconId(), !m_proxyDialog.isNull());
    m_menu.SetAutostartChecked(CAutostart::IsEnabled());
    CClientTrace::Write(QStringLiteral("menu sound=%1 connect=%2 proxy=%3 autostart=%4 items=%5")
                            .arg(m_soundEnabled)
                            .arg(m_menu.Action(CmdConnectNow)->isEnabled())
                            .arg(m_menu.Action(CmdProxySettings)->isEnabled())
                            .arg(m_menu.Action(CmdAutostart)->isChecked())
                            .arg(m_menu.ItemTexts()));
}

void CWindowCommands::OnClickAbout()
{
    CAboutWindow about(&m_window);
    about.exec();
}

void CWindowCommands::OnClickHelp()
{
    if (m_helpUnavailable)
        return;
    try
    {
        // The manual sits beside the configured help file name, as HTML.
        const QFileInfo configured(QString::fromStdString(m_engine().Settings().GetHelpFilename()));
        const QString manual = configured.path() + QLatin1Char('/') +
                               configured.completeBaseName() + QStringLiteral(".html");
        if (!QFileInfo(manual).isFile())
        {
            m_helpUnavailable = true;
            return;
        }
        CExternalBrowser::OpenLocalFile(CTranslation::Localized(manual));
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnClickHelp")
            .LogException("CMainWindow::OnClickHelp() failure opening Vesk! help window.");
        m_window.ShowError(QCoreApplication::translate("vesk::client::CMainWindow",
                                                       "Error opening Vesk! help window."));
    }
}

void CWindowCommands::OnClickEnableSound()
{
    // The messages keep the window's translation context.
    const char* failure = QT_TRANSLATE_NOOP("vesk::client::CMainWindow",
                                            "Error saving 'audible notification' perference.");
    try
    {
        m_soundEnabled = !m_soundEnabled;
        if (!m_engine().Settings().SetAudibleNotification(m_soundEnabled))
            m_window.ShowError(QCoreApplication::translate("vesk::client::CMainWindow", failure));
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnClickEnableSound")
            .LogException("Error saving 'audible notification' change.");
        m_window.ShowError(QCoreApplication::translate("vesk::client::CMainWindow", failure));
    }
}

void CWindowCommands::OnClickConnectNow()
{
    try
    {
        m_engine().PollServer();
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnClickConnectNow")
            .LogException("failure during call to CEngine::KickoffServiceAgent().");
        m_window.ShowError(
            QCoreApplication::translate("vesk::client::CMainWindow", "Error waking agent thread."));
    }
}

void CWindowCommands::OnClickProxySettings()
{
    if (m_proxyDialog)
        return;
    CProxySettingsDlg dialog(m_engine().Settings(), &m_window);
    m_proxyDialog = &dialog;
    if (dialog.exec() == QDialog::Accepted)
        CHeadlineHTMLControl::ApplyProxySettings(m_engine().Settings());
}

void CWindowCommands::Exit()
{
    try
    {
        m_window.ShutdownVesk(false);
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnClickExit")
            .LogException("failure during call to CMainWindow::ShutdownVesk().");
        m_window.ShowError(
            QCoreApplication::translate("vesk::client::CMainWindow", "Error shutting down."));
    }
}

} // namespace vesk::client
