#pragma once

#include "engine/IEngine.h"

#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <exception>
#include <memory>

namespace vesk::client
{

// Asks the engine for a web link's session address on a worker thread, so
// that the exchange with the service never holds the event loop (a stalled
// answer would freeze the window and the tray for the whole connect and
// stall limits). A link is a request type and, for a headline link, the
// link's own address. The answer comes back on the thread this object lives
// in. A link asked for again while its answer is pending starts no second
// exchange; different links are asked for side by side.
//
// The lookups run on the application's shared thread pool, which the
// application drains when it ends. Destroying this object does not wait for
// them: their answers are dropped, and an exchange that still runs ends on
// its worker (the engine's shutdown cuts it short).
class CLinkSessionLookup : public QObject
{
    Q_OBJECT
public:
    struct SAnswer
    {
        vesk::common::CInternetRequest::type type = vesk::common::CInternetRequest::HEADLINE_LINK;
        // The link's address as asked for; empty for a page known by type.
        QString url;
        // The address to open; empty when the service gave no session.
        QString address;
        // What the lookup threw, to be logged and told by the receiver.
        std::exception_ptr error;
    };

    explicit CLinkSessionLookup(vesk::common::EngineAccessor engine, QObject* parent = nullptr);
    ~CLinkSessionLookup() override;

    // Starts the lookup of the link; false when it is pending already.
    bool Start(vesk::common::CInternetRequest::type type, const QString& url = QString());
    bool IsPending(vesk::common::CInternetRequest::type type, const QString& url = QString()) const
    {
        return m_pending.contains(Key(type, url));
    }

Q_SIGNALS:
    void Answered(const vesk::client::CLinkSessionLookup::SAnswer& answer);

private:
    using Key = QPair<int, QString>;
    // Where a worker posts its answer; cleared when this object goes.
    struct SReceiver;

    void Finish(const SAnswer& answer);

    vesk::common::EngineAccessor m_engine;
    QSet<Key> m_pending;
    std::shared_ptr<SReceiver> m_receiver;
};

} // namespace vesk::client
