#include "CWebEngineBrowserFactory.h"

#include "CPageSchemeHandler.h"
#include "CWebEngineBrowser.h"

#include <QWebEngineUrlScheme>
#include <unistd.h>

namespace vesk::client
{
namespace
{
void PrepareWebEngine()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The renderer sandbox cannot run as root; everybody else keeps it.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The page's own accessibility tree (document, texts, links, fields) is
    // off on Linux unless asked for; it is built only while a screen reader
    // or the accessibility bus asks the toolkit.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QWebEngineUrlScheme scheme(CPageSchemeHandler::Scheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}
} // namespace

std::unique_ptr<IHeadlineBrowser>
CWebEngineBrowserFactory::Create(QWidget* parent, IHeadlineBrowserHost& host,
                                 const CHeadlineBrowserSettings& settings)
{
    PrepareWebEngine();
    return std::make_unique<CWebEngineBrowser>(parent, host, settings);
}

} // namespace vesk::client
