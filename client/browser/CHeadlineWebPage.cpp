#include "CHeadlineWebPage.h"

#include "CPageSchemeHandler.h"
#include "CRequestFilter.h"
#include "IHeadlineBrowser.h"

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QWebEngineFileSystemAccessRequest>

namespace vesk::client
{

CHeadlineWebPage::CHeadlineWebPage(QWebEngineProfile* profile, IHeadlineBrowserHost& host)
    : QWebEnginePage(profile), m_host(host)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            &CHeadlineWebPage::DenyFeature);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            &CHeadlineWebPage::AnswerProxyAuthentication);
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

bool CHeadlineWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool)
{
    // Our own loads of the page stand for the blank document: not reported.
    if (CPageSchemeHandler::IsPageUrl(url) || url.toString() == QLatin1String("about:blank"))
        return true;
    const bool allowed = m_host.OnBeforeNavigate(url.toString(QUrl::FullyEncoded),
                                                 type == NavigationTypeFormSubmitted);
    return allowed && CRequestFilter::IsAllowedScheme(url.scheme()) &&
           url.scheme() != QLatin1String("data") && url.scheme() != QLatin1String("blob");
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

void CHeadlineWebPage::AnswerProxyAuthentication(const QUrl&, QAuthenticator* authenticator,
                                                 const QString&)
{
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    authenticator->setUser(proxy.user());
    authenticator->setPassword(proxy.password());
}

} // namespace vesk::client
