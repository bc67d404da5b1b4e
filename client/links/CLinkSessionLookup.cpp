#include "links/CLinkSessionLookup.h"

#include <QThreadPool>
#include <mutex>
#include <string>

namespace vesk::client
{
using vesk::common::CInternetRequest;

struct CLinkSessionLookup::SReceiver
{
    std::mutex mutex;
    CLinkSessionLookup* lookup = nullptr;
};

CLinkSessionLookup::CLinkSessionLookup(vesk::common::EngineAccessor engine, QObject* parent)
    : QObject(parent), m_engine(engine), m_receiver(std::make_shared<SReceiver>())
{
    m_receiver->lookup = this;
}

CLinkSessionLookup::~CLinkSessionLookup()
{
    // No worker posts to this object from now on; an answer posted already
    // goes with the object's pending events.
    std::lock_guard<std::mutex> guard(m_receiver->mutex);
    m_receiver->lookup = nullptr;
}

bool CLinkSessionLookup::Start(CInternetRequest::type type, const QString& url)
{
    const Key key(type, url);
    if (m_pending.contains(key))
        return false;
    m_pending.insert(key);
    QThreadPool::globalInstance()->start(
        [receiver = m_receiver, engine = m_engine, type, url]
        {
            SAnswer answer;
            answer.type = type;
            answer.url = url;
            try
            {
                answer.address = QString::fromStdString(
                    engine().GetInternetRequestURLWithSessionID(type, url.toStdString()));
            }
            catch (...)
            {
                answer.error = std::current_exception();
            }
            std::lock_guard<std::mutex> guard(receiver->mutex);
            if (CLinkSessionLookup* lookup = receiver->lookup)
                QMetaObject::invokeMethod(
                    lookup, [lookup, answer] { lookup->Finish(answer); }, Qt::QueuedConnection);
        });
    return true;
}

void CLinkSessionLookup::Finish(const SAnswer& answer)
{
    m_pending.remove(Key(answer.type, answer.url));
    Q_EMIT Answered(answer);
}

} // namespace vesk::client
