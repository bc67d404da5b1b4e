#pragma once

#include "engine/IEngine.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

namespace vesk::client
{

// Asks the engine for a headline link's session address on a worker thread,
// so that the exchange with the service never holds the event loop (a
// stalled answer would freeze the window for the whole connect and stall
// limits). The answer comes back on the thread this object lives in. A link
// asked for again while its answer is pending starts no second exchange.
class CLinkSessionLookup : public QObject
{
    Q_OBJECT
public:
    explicit CLinkSessionLookup(vesk::common::EngineAccessor engine, QObject* parent = nullptr);
    // Waits for the lookups in flight; the engine's shutdown cuts their
    // transfers short.
    ~CLinkSessionLookup() override;

    // Starts the lookup of url; false when one for url is pending already.
    bool Start(const QString& url);
    bool IsPending(const QString& url) const { return m_pending.contains(url); }

Q_SIGNALS:
    // link: the address to open, empty when the service gave no session.
    // failed: the lookup threw (and was logged).
    void Answered(const QString& url, const QString& link, bool failed);

private:
    void Finish(const QString& url, const QString& link, bool failed);

    vesk::common::EngineAccessor m_engine;
    QSet<QString> m_pending;
    QThreadPool m_pool;
};

} // namespace vesk::client
