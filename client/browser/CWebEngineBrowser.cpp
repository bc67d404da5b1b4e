#include "CWebEngineBrowser.h"

#include "CFormSubmissionBridge.h"
#include "CHeadlineWebPage.h"
#include "CPageSchemeHandler.h"
#include "CRendererWatch.h"
#include "CRequestFilter.h"
#include "CServiceCertificates.h"
#include "CUserActivation.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <unistd.h>

namespace vesk::client
{
namespace
{
QString ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript
MakeScript(const QString& name, const QString& source, quint32 world,
           QWebEngineScript::InjectionPoint point = QWebEngineScript::DocumentCreation)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    return script;
}

const QString kFormCapture = QStringLiteral("vesk-form-capture");
} // namespace

void CWebEngineBrowser::PrepareProcess()
{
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

CWebEngineBrowser::CWebEngineBrowser(QWidget* parent, IHeadlineBrowserHost& host,
                                     const CHeadlineBrowserSettings& settings)
    : m_activation(std::make_unique<CUserActivation>()),
      m_certificates(
          std::make_unique<CServiceCertificates>(settings.serviceOrigins, settings.caBundle)),
      m_profile(std::make_unique<QWebEngineProfile>()),
      m_schemeHandler(
          new CPageSchemeHandler(settings.imagesFolder, settings.language, m_profile.get())),
      m_channel(std::make_unique<QWebChannel>()),
      m_bridge(std::make_unique<CFormSubmissionBridge>(host, *m_activation, nullptr))
{
    ConfigureProfile(settings);
    m_page =
        std::make_unique<CHeadlineWebPage>(m_profile.get(), host, *m_activation, *m_certificates);
    // Owned by the page.
    new CRendererWatch(*m_page, host, [this] { ReloadPage(); });
    m_channel->registerObject(QStringLiteral("vesk"), m_bridge.get());
    m_page->setWebChannel(m_channel.get(), QWebEngineScript::ApplicationWorld);
    InjectScripts();
    m_view = std::make_unique<QWebEngineView>(parent);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setAcceptDrops(false);
    m_view->setPage(m_page.get());
    m_activation->Watch(m_view.get());
}

CWebEngineBrowser::~CWebEngineBrowser()
{
    m_view.reset();
    m_page.reset();
}

void CWebEngineBrowser::ConfigureProfile(const CHeadlineBrowserSettings& browserSettings)
{
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    m_profile->installUrlSchemeHandler(CPageSchemeHandler::Scheme(), m_schemeHandler);
    m_profile->setUrlRequestInterceptor(
        new CRequestFilter(browserSettings.serviceOrigins, m_profile.get()));
    QWebEngineSettings* settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
}

void CWebEngineBrowser::InjectScripts()
{
    QWebEngineScriptCollection& scripts = m_page->scripts();
    scripts.insert(MakeScript(QStringLiteral("vesk-bridge"),
                              ReadResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                                  ReadResource(QStringLiteral(":/vesk-browser/Bridge.js")) +
                                  ReadResource(QStringLiteral(":/vesk-browser/FocusChain.js")),
                              QWebEngineScript::ApplicationWorld));
    scripts.insert(MakeScript(QStringLiteral("vesk-table-cell-heights"),
                              ReadResource(QStringLiteral(":/vesk-browser/TableCellHeights.js")),
                              QWebEngineScript::ApplicationWorld, QWebEngineScript::DocumentReady));
    scripts.insert(MakeScript(QStringLiteral("vesk-page-images"),
                              ReadResource(QStringLiteral(":/vesk-browser/PageImages.js")),
                              QWebEngineScript::ApplicationWorld, QWebEngineScript::DocumentReady));
}

void CWebEngineBrowser::CaptureForms(bool capture)
{
    QWebEngineScriptCollection& scripts = m_page->scripts();
    const QList<QWebEngineScript> present = scripts.find(kFormCapture);
    if (capture && present.isEmpty())
        scripts.insert(MakeScript(kFormCapture,
                                  ReadResource(QStringLiteral(":/vesk-browser/FormCapture.js")),
                                  QWebEngineScript::ApplicationWorld));
    else if (!capture)
        for (const QWebEngineScript& script : present)
            scripts.remove(script);
}

QWidget* CWebEngineBrowser::Widget()
{
    return m_view.get();
}

void CWebEngineBrowser::FocusElement(bool first)
{
    m_page->runJavaScript(first ? QStringLiteral("veskFocus('first')")
                                : QStringLiteral("veskFocus('last')"),
                          QWebEngineScript::ApplicationWorld);
}

void CWebEngineBrowser::Load(const QByteArray& html, bool signUpForm)
{
    CaptureForms(signUpForm);
    const QUrl url = CPageSchemeHandler::PageUrl(++m_loads);
    m_schemeHandler->SetPage(html, url);
    m_page->ExpectLoad(url);
    m_page->load(url);
}

void CWebEngineBrowser::ReloadPage()
{
    const QUrl url = m_schemeHandler->CurrentPageUrl();
    if (url.isEmpty())
        return;
    m_page->ExpectLoad(url);
    m_page->load(url);
}

} // namespace vesk::client
