#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace vesk::client
{

// A start with the desktop session waits a while for a notification area
// before it shows the window instead: at a login the panel often comes up
// after the programs that start with the session. VESK_TRAY_WAIT_MS sets
// how long (default 30 seconds).
class CTrayHostWait : public QObject
{
    Q_OBJECT
public:
    explicit CTrayHostWait(QObject* parent = nullptr);

    // Starts waiting; nothing happens when a tray host is there already.
    void Start();
    bool IsWaiting() const { return m_poll.isActive(); }
    static int WaitMs();

Q_SIGNALS:
    // No tray host came in time.
    void TimedOut();

private:
    void Check();

    QTimer m_poll;
    QElapsedTimer m_since;
    int m_limitMs = 0;
};

} // namespace vesk::client
