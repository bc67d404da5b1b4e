#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;

namespace vesk::client
{

// One client per user: the first start holds a lock file (which a crashed
// holder does not keep, its process being gone) and listens on a local
// socket; a later start asks the first one for its window and ends.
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
    Result Acquire();

    // Folder and base name of lock and socket: the runtime folder, keyed by
    // the user's data folder, so that each data folder has one client.
    static QString BasePath();

Q_SIGNALS:
    void ActivationRequested();

private:
    void OnConnection();
    static bool AskFirstInstance(const QString& socketPath);

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace vesk::client
