#include "CHeadlineWebPage.h"

#include "CPageSchemeHandler.h"
#include "CServiceCertificates.h"
#include "CUserActivation.h"
#include "page/IHeadlineBrowser.h"

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>

namespace vesk::client
{

CHeadlineWebPage::CHeadlineWebPage(QWebEngineProfile* profile, IHeadlineBrowserHost& host,
                                   CUserActivation& activation,
                                   const CServiceCertificates& certificates)
    : QWebEnginePage(profile), m_host(host), m_activation(activation)
{
    connect(this, &QWebEnginePage::certificateError, this,
            [&certificates](const QWebEngineCertificateError& error)
            { certificates.Answer(error); });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            &CHeadlineWebPage::DenyFeature);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator)
            { AnswerProxyAuthentication(*authenticator); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::loadFinished, this,
            [this](bool ok)
            {
                if (CPageSchemeHandler::IsPageUrl(url()))
                    m_host.OnPageLoaded(ok);
            });
}

bool CHeadlineWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                               bool isMainFrame)
{
    // Our own load of the page given stands for the blank document; a link
    // to the page's own address is a navigation like any other.
    const qsizetype own = isMainFrame ? m_expectedLoads.indexOf(url) : -1;
    if (own >= 0)
    {
        // Loads started before it are superseded.
        m_expectedLoads.remove(0, own + 1);
        return true;
    }
    if (url.toString() == QLatin1String("about:blank"))
        return false;
    const bool form = type == NavigationTypeFormSubmitted;
    // A submission may be reported by the form capture too; a link uses
    // the user's action up, so that one click opens one link.
    const bool byUser = isMainFrame && (form || type == NavigationTypeLinkClicked) &&
                        (form ? m_activation.IsRecent() : m_activation.Consume());
    m_host.OnBeforeNavigate(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), form,
                            byUser);
    return false;
}

void CHeadlineWebPage::ExpectLoad(const QUrl& url)
{
    constexpr qsizetype kKept = 8;
    m_expectedLoads.append(url);
    if (m_expectedLoads.size() > kKept)
        m_expectedLoads.removeFirst();
}

QWebEnginePage* CHeadlineWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

void CHeadlineWebPage::javaScriptAlert(const QUrl&, const QString&) {}

bool CHeadlineWebPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool CHeadlineWebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

void CHeadlineWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                                const QString&)
{
}

QStringList CHeadlineWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

void CHeadlineWebPage::DenyFeature(const QUrl& origin, Feature feature)
{
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
}

void CHeadlineWebPage::AnswerProxyAuthentication(QAuthenticator& authenticator)
{
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    authenticator.setUser(proxy.user());
    authenticator.setPassword(proxy.password());
}

} // namespace vesk::client
