#include "page/CBrowserChannel.h"

#include <QLocalSocket>

namespace vesk::client
{
namespace
{
// Both ends are built together; the version is fixed all the same.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

// A message's kind and fields, read from its bytes; false when they are not
// exactly a kind and whole fields.
bool Parse(const QByteArray& frame, CBrowserMessage& message)
{
    QDataStream in(frame);
    in.setVersion(StreamVersion);
    in >> message.kind;
    while (in.status() == QDataStream::Ok && !in.atEnd())
    {
        QByteArray field;
        in >> field;
        message.fields.append(field);
    }
    return in.status() == QDataStream::Ok;
}
} // namespace

CBrowserChannel::CBrowserChannel(QObject* parent) : QObject(parent)
{
    m_stream.setVersion(StreamVersion);
}

CBrowserChannel::~CBrowserChannel()
{
    if (m_socket != nullptr)
        m_socket->disconnect(this);
}

bool CBrowserChannel::Open(int descriptor)
{
    m_socket = new QLocalSocket(this);
    if (!m_socket->setSocketDescriptor(descriptor))
        return false;
    m_stream.setDevice(m_socket);
    connect(m_socket, &QLocalSocket::readyRead, this, &CBrowserChannel::OnReadyRead);
    connect(m_socket, &QLocalSocket::disconnected, this, &CBrowserChannel::Close);
    return true;
}

bool CBrowserChannel::IsOpen() const
{
    return m_socket != nullptr && !m_closed && m_socket->state() == QLocalSocket::ConnectedState;
}

void CBrowserChannel::Send(quint8 kind, const QList<QByteArray>& fields)
{
    if (!IsOpen())
        return;
    QByteArray frame;
    QDataStream body(&frame, QIODevice::WriteOnly);
    body.setVersion(StreamVersion);
    body << kind;
    for (const QByteArray& field : fields)
        body << field;
    // A stream of its own: the reading one stays failed after a message
    // that has not all come, and a failed stream writes nothing.
    QDataStream out(m_socket);
    out.setVersion(StreamVersion);
    out << frame;
}

bool CBrowserChannel::Read(CBrowserMessage& message, bool& malformed)
{
    // The length is read first so that a message over the limit is refused
    // at once, and its bytes only once they have all come, so that what is
    // kept waiting never exceeds the limit.
    m_stream.startTransaction();
    quint32 length = 0;
    m_stream >> length;
    if (m_stream.status() == QDataStream::Ok)
    {
        if (length == 0 || length > MaxFrame)
        {
            m_stream.abortTransaction();
            malformed = true;
            return false;
        }
        if (m_socket->bytesAvailable() < static_cast<qint64>(length))
            m_stream.setStatus(QDataStream::ReadPastEnd);
    }
    QByteArray frame;
    if (m_stream.status() == QDataStream::Ok)
    {
        frame.resize(static_cast<qsizetype>(length));
        m_stream.readRawData(frame.data(), static_cast<int>(length));
    }
    if (!m_stream.commitTransaction())
        return false;
    malformed = !Parse(frame, message);
    return !malformed;
}

void CBrowserChannel::OnReadyRead()
{
    bool malformed = false;
    CBrowserMessage message;
    while (!m_closed && Read(message, malformed))
    {
        Q_EMIT Received(message);
        message = CBrowserMessage();
    }
    if (malformed)
        Close();
}

void CBrowserChannel::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_socket != nullptr)
        m_socket->abort();
    Q_EMIT Closed();
}

} // namespace vesk::client
