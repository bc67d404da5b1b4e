#pragma once

#include "page/CRestartBudget.h"

#include <QObject>
#include <QWebEnginePage>

#include <functional>

namespace vesk::client
{

class IHeadlineBrowserHost;

// Notices the page's renderer process dying (a crash, a kill, memory
// running out): the host hears of it once, and the page is loaded again,
// which starts a new renderer, unless it died too often of late.
class CRendererWatch : public QObject
{
    Q_OBJECT
public:
    CRendererWatch(QWebEnginePage& page, IHeadlineBrowserHost& host, std::function<void()> reload);

private:
    void OnTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

    IHeadlineBrowserHost& m_host;
    std::function<void()> m_reload;
    CRestartBudget m_budget;
};

} // namespace vesk::client
