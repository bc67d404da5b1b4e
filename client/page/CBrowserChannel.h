#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QObject>

class QLocalSocket;

namespace vesk::client
{

// One message between the client and its browser helper: a kind and its
// fields, each a string of bytes.
struct CBrowserMessage
{
    enum Kind : quint8
    {
        // Client to helper.
        Start = 1, // parent window id, width, height, images folder, service
                   // origins (separated by blanks), CA bundle, language,
                   // window title, view name
        Load,      // page, "form" for the service's sign-up form
        Resize,    // width, height
        Focus,     // "first", "last" or "current"
        Proxy,     // type, host, port, user, password
        Ping,      // token, echoed as Pong

        // Helper to client.
        Ready = 64, // the helper's window id
        Navigate,   // address, "1" for a form submission, "1" when by the user
        FormSubmit, // action, method, body
        PageLoaded, // "1" when loaded
        FocusLeave, // "next" or "previous": Tab left the page
        FocusTaken, // the page took the keyboard (a click)
        Pong,       // token
        PageGone,   // the renderer died: how, "1" when the page is loaded again
    };

    quint8 kind = 0;
    QList<QByteArray> fields;

    QByteArray Field(int i) const { return i < fields.size() ? fields.at(i) : QByteArray(); }
};

// Carries messages over a connected local socket with QDataStream: each
// message is one byte array (its 32-bit length, then its bytes) holding the
// kind and each field as a byte array. A message whose length is 0 or over
// MaxFrame, or whose bytes do not read as a kind and its fields, closes the
// connection, after the whole messages before it; so does a peer that goes.
class CBrowserChannel : public QObject
{
    Q_OBJECT
public:
    static constexpr quint32 MaxFrame = 256u * 1024u * 1024u;

    explicit CBrowserChannel(QObject* parent = nullptr);
    ~CBrowserChannel() override;
    // Takes over a connected socket descriptor; false when it cannot.
    bool Open(int descriptor);
    bool IsOpen() const;
    void Send(quint8 kind, const QList<QByteArray>& fields = {});
    void Close();

Q_SIGNALS:
    void Received(const vesk::client::CBrowserMessage& message);
    // The peer closed the connection or sent something malformed.
    void Closed();

private:
    void OnReadyRead();

    // Reads the next whole message into message: false when it has not all
    // come yet or is malformed (malformed set).
    bool Read(CBrowserMessage& message, bool& malformed);

    QLocalSocket* m_socket = nullptr;
    QDataStream m_stream;
    bool m_closed = false;
};

} // namespace vesk::client
