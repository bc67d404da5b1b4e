#pragma once

#include <QObject>

namespace vesk::client
{

// Announces new headlines through the desktop's notification service
// (org.freedesktop.Notifications). The notification names the program's
// desktop entry, makes no sound of its own (the program plays its chime
// when the user wants one) and opens the window when clicked.
class CDesktopNotification : public QObject
{
    Q_OBJECT
public:
    explicit CDesktopNotification(QObject* parent = nullptr);

    void Show(const QString& summary, const QString& body);
    static QString DesktopEntry() { return QStringLiteral("vesk"); }

Q_SIGNALS:
    void Clicked();

private Q_SLOTS:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

private:
    void Connect();

    bool m_connected = false;
    uint m_lastId = 0;
};

} // namespace vesk::client
