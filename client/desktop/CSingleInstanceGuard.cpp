#include "desktop/CSingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <memory>
#include <unistd.h>

namespace vesk::client
{
namespace
{
const char* const InstanceName = "{2879D151-91A7-47A0-ADFB-5B8100BD3D30}";
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
const QByteArray StartupIdField = QByteArrayLiteral("startup-id=");
// More than a request ever holds; the rest of a longer one is ignored.
constexpr qsizetype MaxRequest = 1024;
constexpr qsizetype MaxStartupId = 512;
} // namespace

QString CSingleInstanceGuard::LauncherStartupId()
{
    const QByteArray id = qgetenv("DESKTOP_STARTUP_ID");
    return CheckedStartupId(id.isEmpty() ? qgetenv("XDG_ACTIVATION_TOKEN") : id);
}

QString CSingleInstanceGuard::CheckedStartupId(const QByteArray& id)
{
    if (id.isEmpty() || id.size() > MaxStartupId)
        return QString();
    for (const char c : id)
    {
        if (c < 0x21 || c > 0x7e || c == '"' || c == '\\')
            return QString();
    }
    return QString::fromLatin1(id);
}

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

CSingleInstanceGuard::Result CSingleInstanceGuard::Acquire(const QString& startupId)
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
            if (AskFirstInstance(socketPath, startupId))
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

bool CSingleInstanceGuard::AskFirstInstance(const QString& socketPath, const QString& startupId)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500))
        return false;
    QByteArray request = ActivateRequest;
    if (!startupId.isEmpty())
        request += StartupIdField + startupId.toLatin1() + '\n';
    socket.write(request);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

void CSingleInstanceGuard::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection())
    {
        // The request is whole when the later start hangs up.
        auto buffer = std::make_shared<QByteArray>();
        const auto read = [socket, buffer]
        {
            const QByteArray part = socket->readAll();
            if (buffer->size() < MaxRequest)
                buffer->append(part.left(MaxRequest - buffer->size()));
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket, read, buffer]
                {
                    read();
                    socket->deleteLater();
                    OnRequest(*buffer);
                });
        if (socket->bytesAvailable() > 0)
            read();
    }
}

void CSingleInstanceGuard::OnRequest(const QByteArray& request)
{
    const QList<QByteArray> lines = request.split('\n');
    if (lines.isEmpty() || lines.first() != ActivateRequest.trimmed())
        return;
    QString startupId;
    for (const QByteArray& line : lines)
    {
        if (line.startsWith(StartupIdField))
            startupId = CheckedStartupId(line.mid(StartupIdField.size()));
    }
    Q_EMIT ActivationRequested(startupId);
}

} // namespace vesk::client
