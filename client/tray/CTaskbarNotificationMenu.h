#pragma once

#include <QMenu>

#include <map>

class QAction;

namespace vesk::client
{

// The pop-up menu of the tray icon (and of the window): the web links, the
// sound and login-start switches, the preferences, "Connect Now", the proxy
// settings, Open and Exit, each carrying its command id.
class CTaskbarNotificationMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CTaskbarNotificationMenu(QWidget* parent = nullptr);

    // Check and enable states for the moment the menu opens.
    void UpdateStates(bool soundOn, int trayIconId, bool proxyDialogOpen);
    void SetAutostartChecked(bool autostart);
    QAction* Action(int commandId) const;
    // The items' texts in menu order, joined by "|" (for the trace).
    QString ItemTexts() const;

Q_SIGNALS:
    void Command(int commandId);

private:
    void AddItem(int commandId, const QString& label);

    std::map<int, QAction*> m_actions; // owned by the menu
};

} // namespace vesk::client
