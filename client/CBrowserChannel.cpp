#include "CBrowserChannel.h"

#include <QLocalSocket>
#include <QtEndian>

namespace vesk::client
{
namespace
{
void AppendLength(QByteArray& out, quint32 n)
{
    char bytes[4];
    qToBigEndian(n, bytes);
    out.append(bytes, 4);
}

quint32 ReadLength(const char* at)
{
    return qFromBigEndian<quint32>(at);
}
} // namespace

CBrowserChannel::CBrowserChannel(QObject* parent) : QObject(parent) {}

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
    connect(m_socket, &QLocalSocket::readyRead, this, &CBrowserChannel::OnReadyRead);
    connect(m_socket, &QLocalSocket::disconnected, this, &CBrowserChannel::Close);
    return true;
}

bool CBrowserChannel::IsOpen() const
{
    return m_socket != nullptr && !m_closed && m_socket->state() == QLocalSocket::ConnectedState;
}

QByteArray CBrowserChannel::Encode(const CBrowserMessage& message)
{
    QByteArray body;
    body.append(static_cast<char>(message.kind));
    for (const QByteArray& field : message.fields)
    {
        AppendLength(body, static_cast<quint32>(field.size()));
        body.append(field);
    }
    QByteArray frame;
    frame.reserve(body.size() + 4);
    AppendLength(frame, static_cast<quint32>(body.size()));
    frame.append(body);
    return frame;
}

bool CBrowserChannel::Decode(QByteArray& buffer, QList<CBrowserMessage>& out)
{
    qsizetype at = 0;
    while (buffer.size() - at >= 4)
    {
        const quint32 length = ReadLength(buffer.constData() + at);
        if (length == 0 || length > MaxFrame)
            return false;
        if (static_cast<quint64>(buffer.size() - at - 4) < length)
            break;
        const char* body = buffer.constData() + at + 4;
        CBrowserMessage message;
        message.kind = static_cast<quint8>(body[0]);
        quint32 pos = 1;
        while (pos < length)
        {
            if (length - pos < 4)
                return false;
            const quint32 size = ReadLength(body + pos);
            pos += 4;
            if (size > length - pos)
                return false;
            message.fields.append(QByteArray(body + pos, static_cast<qsizetype>(size)));
            pos += size;
        }
        out.append(message);
        at += 4 + static_cast<qsizetype>(length);
    }
    buffer.remove(0, at);
    return true;
}

void CBrowserChannel::Send(quint8 kind, const QList<QByteArray>& fields)
{
    if (!IsOpen())
        return;
    m_socket->write(Encode(CBrowserMessage{kind, fields}));
}

void CBrowserChannel::OnReadyRead()
{
    m_buffer.append(m_socket->readAll());
    QList<CBrowserMessage> messages;
    const bool ok = Decode(m_buffer, messages);
    for (const CBrowserMessage& message : messages)
    {
        if (m_closed)
            return;
        Q_EMIT Received(message);
    }
    if (!ok)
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
