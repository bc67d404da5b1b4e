#pragma once

#include <QObject>
#include <QTimer>

class QDBusServiceWatcher;

namespace vesk::client
{

// Tells when a tray host is there: a panel that shows icons over D-Bus
// (through the StatusNotifierWatcher on the session bus) or an X11 tray
// (the owner of the _NET_SYSTEM_TRAY_S0 selection). Qt chooses between the
// two once per process, when it first makes or looks for a tray icon, so
// the icon is made only once a host is there; this object looks for one
// without asking Qt.
class CTrayHostWatcher : public QObject
{
    Q_OBJECT
public:
    explicit CTrayHostWatcher(QObject* parent = nullptr);

    static bool StatusNotifierHostPresent();
    static bool X11TrayPresent();
    static bool AnyHostPresent() { return StatusNotifierHostPresent() || X11TrayPresent(); }

    // Looks for an X11 tray now and then until Stop (the D-Bus one is
    // followed all the time).
    void PollX11Tray() { m_poll.start(); }
    void Stop() { m_poll.stop(); }

Q_SIGNALS:
    // A D-Bus tray host came or went, or an X11 tray is there.
    void Changed();

private Q_SLOTS:
    void OnHostRegistered();

private:
    QDBusServiceWatcher* m_watcher; // owned by this object
    QTimer m_poll;
};

} // namespace vesk::client
