#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>
#include <optional>

class QMenu;

namespace vesk::client
{

class CTrayHostWatcher;

// The program's icon in the notification area: its icon by resource number
// and its tooltip. Setting what is already shown does not touch the tray.
// The icon goes to the tray host that is there when it is added, or to the
// first one that comes later (a panel that starts after the program); Qt
// then keeps it with a host of that kind that restarts.
class CTaskbarNotificationIcon : public QObject
{
    Q_OBJECT
public:
    explicit CTaskbarNotificationIcon(QObject* parent = nullptr);
    ~CTaskbarNotificationIcon() override;

    // Shows the icon with its menu; the tray host may come later.
    bool Add(QMenu* menu);
    void Remove();
    bool SetTooltip(const QString& text);
    bool SetIcon(int id);
    // Shows the icon again with the last tooltip and icon.
    bool Restore();

    int CurrentIconId() const { return m_iconId; }
    const QString& Tooltip() const { return m_tooltip; }
    bool IsAdded() const { return m_added; }
    // Number of changes handed to the tray so far.
    int TrayUpdates() const { return m_trayUpdates; }
    static bool IsTrayAvailable();
    // Makes IsTrayAvailable() answer this instead of asking the desktop
    // (the unit tests, which run without one); nullopt asks again.
    static void OverrideTrayAvailable(std::optional<bool> available);

Q_SIGNALS:
    // A mouse action on the icon.
    void Activated(QSystemTrayIcon::ActivationReason reason);

private:
    void MakeTray();
    void OnTrayHostChanged();

    // Made once a tray host is there: Qt picks the tray protocol then.
    std::unique_ptr<QSystemTrayIcon> m_tray;
    CTrayHostWatcher* m_hosts; // owned by this object
    QPointer<QMenu> m_menu;
    int m_iconId = 0;
    QString m_tooltip;
    bool m_added = false;
    int m_trayUpdates = 0;
};

} // namespace vesk::client
