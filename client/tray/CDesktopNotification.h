#pragma once

#include <QObject>

#include <string>
#include <vector>

namespace vesk::client
{

// Announces new headlines (and the few other things the user should know
// while the window is hidden) through the desktop's notification service
// (org.freedesktop.Notifications). The notification names the program's
// desktop entry, makes no sound of its own (the program plays its chime
// when the user wants one) and opens the window when clicked. Texts are
// always shown as text: for a service that reads markup in the body it is
// escaped.
class CDesktopNotification : public QObject
{
    Q_OBJECT
public:
    enum Kind
    {
        Headlines, // category "x-vesk.headline"
        Notice,    // no category
    };

    explicit CDesktopNotification(QObject* parent = nullptr);

    void Show(const QString& summary, const QString& body, Kind kind = Headlines);
    static QString DesktopEntry() { return QStringLiteral("vesk"); }
    static QString HeadlineCategory() { return QStringLiteral("x-vesk.headline"); }

    // The body that names new headlines from their (HTML) display texts:
    // the first one or two as plain text, then "and N more".
    static QString HeadlineBody(const std::vector<std::string>& displayTexts);

Q_SIGNALS:
    void Clicked();

private Q_SLOTS:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

private:
    void Connect();

    bool m_connected = false;
    bool m_bodyMarkup = false;
    uint m_lastId = 0;
};

} // namespace vesk::client
