#include "desktop/CDesktopSession.h"

#include "desktop/CAutostart.h"
#include "desktop/CPreferencesDlg.h"
#include "diagnostics/CVeskLogger.h"
#include "text/CClientStrings.h"
#include "tray/CDesktopNotification.h"

#include <QMessageBox>

namespace vesk::client
{

CDesktopSession::CDesktopSession(CDesktopNotification& notification, QObject* parent)
    : QObject(parent), m_notification(notification)
{
}

void CDesktopSession::AnnounceOnce(bool& announced, int summary, int body)
{
    if (announced)
        return;
    announced = true;
    m_notification.Show(CClientStrings::Get(summary), CClientStrings::Get(body),
                        CDesktopNotification::Notice);
}

void CDesktopSession::AnnounceSignUp()
{
    AnnounceOnce(m_signUpAnnounced, CClientStrings::SignUpSummary, CClientStrings::SignUpBody);
}

void CDesktopSession::AnnounceKeepsRunning()
{
    AnnounceOnce(m_keepsRunningAnnounced, CClientStrings::KeepsRunningSummary,
                 CClientStrings::KeepsRunningBody);
}

void CDesktopSession::ToggleAutostart(QWidget* dialogParent)
{
    if (!CAutostart::SetEnabled(!CAutostart::IsEnabled()))
        ReportAutostartFailure(dialogParent, "CMainWindow::OnClickAutostart");
}

void CDesktopSession::ShowPreferences(QWidget* dialogParent)
{
    if (m_preferences)
    {
        m_preferences->activateWindow();
        return;
    }
    CPreferencesDlg dialog(dialogParent);
    m_preferences = &dialog;
    if (dialog.exec() == QDialog::Accepted && !dialog.Applied())
        ReportAutostartFailure(dialogParent, "CMainWindow::OnClickPreferences");
}

void CDesktopSession::ReportAutostartFailure(QWidget* dialogParent, const char* handler)
{
    vesk::common::CVeskLogger(handler).LogEvent("Could not change the autostart entry %s",
                                                qPrintable(CAutostart::UserEntry()));
    QMessageBox::critical(dialogParent, CClientStrings::Get(CClientStrings::Title),
                          CClientStrings::Get(CClientStrings::AutostartFailed));
}

} // namespace vesk::client
