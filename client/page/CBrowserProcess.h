#pragma once

#include "page/CBrowserChannel.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace vesk::client
{

// The browser helper process: the web view runs in a program of its own
// (VeskBrowserHost, which links the web engine) that the client starts when
// the window shows and ends a while after it is hidden, because a web engine
// once loaded cannot be unloaded from a process. Its window is embedded in
// the control's through X11. The two talk over a socket pair whose other
// end only the child inherits (CBrowserChannel); the child dies with the
// client (parent-death signal, and the end of the socket).
class CBrowserProcess : public QObject
{
    Q_OBJECT
public:
    explicit CBrowserProcess(QObject* parent = nullptr);
    ~CBrowserProcess() override;

    // The helper program: $VESK_BROWSER_HOST, or VeskBrowserHost beside the
    // program.
    static QString ProgramFile();
    // Whether the helper program is there (a client built without the web
    // engine has none).
    static bool IsAvailable();
    // Milliseconds a running helper has to answer before it counts as hung.
    static int AnswerTimeout();
    // The window holds the helper's window inside its own, which takes X11:
    // in a Wayland session the program (and so the helper) runs through
    // XWayland, unless the user chose a platform. Called before the
    // application object exists.
    static void PreferX11();

    // Starts the helper; false when it cannot run.
    bool Start();
    // Asks a running helper whether it still answers; one that does not is
    // ended (Ended follows).
    void Check();
    // Ends the helper: it is asked to quit by closing the socket, then
    // terminated, then killed.
    void Stop();
    bool IsRunning() const { return m_process != nullptr; }
    qint64 ProcessId() const;
    void Send(quint8 kind, const QList<QByteArray>& fields = {});

Q_SIGNALS:
    void Received(const vesk::client::CBrowserMessage& message);
    // The helper ended or its channel closed, other than through Stop;
    // unanswered when it was ended for not answering a Check.
    void Ended(bool unanswered);

private:
    void OnMessage(const CBrowserMessage& message);
    void OnGone(const QString& why, bool unanswered = false);
    void Release(bool ask);

    std::unique_ptr<QProcess> m_process;
    CBrowserChannel* m_channel = nullptr;
    QTimer m_answerTimer;
    quint32 m_pings = 0;
};

} // namespace vesk::client
