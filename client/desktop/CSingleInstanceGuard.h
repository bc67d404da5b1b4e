#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;

namespace vesk::client
{

// One client per user: the first start holds a lock file (which a crashed
// holder does not keep, its process being gone) and listens on a local
// socket; a later start asks the first one for its window, handing on the
// launcher's startup id (with which the desktop lets the window come
// forward), and ends.
class CSingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit CSingleInstanceGuard(QObject* parent = nullptr);
    ~CSingleInstanceGuard() override;

    enum Result
    {
        First,     // this process is the client
        Activated, // another client runs and was asked for its window
        NoAnswer,  // another client runs but did not answer in time
    };
    // startupId: what the launcher gave this start, for the first client.
    Result Acquire(const QString& startupId = QString());

    // The launcher's startup id of this process (DESKTOP_STARTUP_ID, else
    // XDG_ACTIVATION_TOKEN); read before the display is opened, which
    // takes it out of the environment.
    static QString LauncherStartupId();
    // The id if it is one to hand on (printable, no quotes, bounded), else
    // empty.
    static QString CheckedStartupId(const QByteArray& id);

    // Folder and base name of lock and socket: the runtime folder, keyed by
    // the user's data folder, so that each data folder has one client.
    static QString BasePath();

Q_SIGNALS:
    // startupId: the later start's, or empty.
    void ActivationRequested(const QString& startupId);

private:
    void OnConnection();
    void OnRequest(const QByteArray& request);
    static bool AskFirstInstance(const QString& socketPath, const QString& startupId);

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace vesk::client
