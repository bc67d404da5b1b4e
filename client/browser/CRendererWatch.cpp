#include "CRendererWatch.h"

#include "page/IHeadlineBrowser.h"

#include <QTimer>
#include <utility>

namespace vesk::client
{
namespace
{
QString Why(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    switch (status)
    {
    case QWebEnginePage::NormalTerminationStatus:
        return QStringLiteral("ended (%1)").arg(exitCode);
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("failed (%1)").arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("crashed (%1)").arg(exitCode);
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("was killed (%1)").arg(exitCode);
    }
    return QStringLiteral("ended (%1)").arg(exitCode);
}
} // namespace

CRendererWatch::CRendererWatch(QWebEnginePage& page, IHeadlineBrowserHost& host,
                               std::function<void()> reload)
    : QObject(&page), m_host(host), m_reload(std::move(reload)),
      m_budget(3, std::chrono::minutes(1))
{
    connect(&page, &QWebEnginePage::renderProcessTerminated, this, &CRendererWatch::OnTerminated);
}

void CRendererWatch::OnTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                  int exitCode)
{
    const bool reload = m_budget.Take();
    m_host.OnRendererGone(Why(status, exitCode), reload);
    // Not from inside the engine's own notification.
    if (reload)
        QTimer::singleShot(0, this, [this] { m_reload(); });
}

} // namespace vesk::client
