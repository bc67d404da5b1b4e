#include "CLinkSessionLookup.h"

#include "diagnostics/CVeskLogger.h"

#include <string>

namespace vesk::client
{
using vesk::common::CInternetRequest;
using vesk::common::CVeskLogger;

CLinkSessionLookup::CLinkSessionLookup(vesk::common::EngineAccessor engine, QObject* parent)
    : QObject(parent), m_engine(engine)
{
}

CLinkSessionLookup::~CLinkSessionLookup()
{
    // Answers posted meanwhile are dropped with this object.
    m_pool.waitForDone();
}

bool CLinkSessionLookup::Start(const QString& url)
{
    if (m_pending.contains(url))
        return false;
    m_pending.insert(url);
    const vesk::common::EngineAccessor engine = m_engine;
    m_pool.start(
        [this, engine, url]
        {
            QString link;
            bool failed = false;
            try
            {
                link = QString::fromStdString(engine().GetInternetRequestURLWithSessionID(
                    CInternetRequest::HEADLINE_LINK, url.toStdString()));
            }
            catch (...)
            {
                CVeskLogger("CHeadlineHTMLControl::OnBeforeNavigate")
                    .LogException("Error navigating html control.");
                failed = true;
            }
            QMetaObject::invokeMethod(
                this, [this, url, link, failed] { Finish(url, link, failed); },
                Qt::QueuedConnection);
        });
    return true;
}

void CLinkSessionLookup::Finish(const QString& url, const QString& link, bool failed)
{
    m_pending.remove(url);
    Q_EMIT Answered(url, link, failed);
}

} // namespace vesk::client
