#include "CSingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace vesk::client
{
namespace
{
const char* const InstanceName = "{2879D151-91A7-47A0-ADFB-5B8100BD3D30}";
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
} // namespace

CSingleInstanceGuard::CSingleInstanceGuard(QObject* parent) : QObject(parent) {}

CSingleInstanceGuard::~CSingleInstanceGuard() = default;

QString CSingleInstanceGuard::BasePath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QByteArray key = QCryptographicHash::hash(
        (dataHome + QLatin1Char(':') + QString::number(::getuid())).toUtf8(),
        QCryptographicHash::Sha256);
    return folder +
           QStringLiteral("/Vesk-%1-%2")
               .arg(QString::fromLatin1(InstanceName), QString::fromLatin1(key.toHex().left(12)));
}

CSingleInstanceGuard::Result CSingleInstanceGuard::Acquire()
{
    const QString base = BasePath();
    const QString socketPath = base + QStringLiteral(".sock");
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // The lock is never taken over for its age, only when its holder died.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
    {
        m_lock.reset();
        // The first client may still be starting: give it a moment to listen.
        for (int attempt = 0; attempt < 30; ++attempt)
        {
            if (AskFirstInstance(socketPath))
                return Activated;
            QThread::msleep(100);
        }
        return NoAnswer;
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath);
    m_server->listen(socketPath);
    connect(m_server.get(), &QLocalServer::newConnection, this,
            &CSingleInstanceGuard::OnConnection);
    return First;
}

bool CSingleInstanceGuard::AskFirstInstance(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(ActivateRequest);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

void CSingleInstanceGuard::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection())
    {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket]
        {
            if (socket->readAll().contains(ActivateRequest.trimmed()))
                Q_EMIT ActivationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0)
            read();
    }
}

} // namespace vesk::client
