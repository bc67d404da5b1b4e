#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vesk::client
{

class CDesktopNotification;
class CPreferencesDlg;

// What the program does for the user's desktop session beyond its window:
// the login-start switch with its preferences dialog, and the notices that
// stand in for the window while it is hidden (the sign-up reminder of a
// session start, the word that closing the window keeps VESK! running),
// each given once.
class CDesktopSession : public QObject
{
    Q_OBJECT
public:
    explicit CDesktopSession(CDesktopNotification& notification, QObject* parent = nullptr);

    void AnnounceSignUp();
    void AnnounceKeepsRunning();
    // Flips the login start; a failure is logged and shown.
    void ToggleAutostart(QWidget* dialogParent);
    // The preferences dialog, one at a time.
    void ShowPreferences(QWidget* dialogParent);

private:
    void AnnounceOnce(bool& announced, int summary, int body);
    void ReportAutostartFailure(QWidget* dialogParent, const char* handler);

    CDesktopNotification& m_notification;
    QPointer<CPreferencesDlg> m_preferences;
    bool m_signUpAnnounced = false;
    bool m_keepsRunningAnnounced = false;
};

} // namespace vesk::client
