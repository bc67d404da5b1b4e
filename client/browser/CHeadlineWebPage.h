#pragma once

#include <QList>
#include <QUrl>
#include <QWebEnginePage>

namespace vesk::client
{

class CServiceCertificates;
class CUserActivation;
class IHeadlineBrowserHost;

// The page of the headline view: shows the pages it is given and nothing
// else. Every other navigation is cancelled and reported to the host, with
// whether the user's own click or key started it; it opens no windows,
// dialogs or file choosers.
class CHeadlineWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    CHeadlineWebPage(QWebEngineProfile* profile, IHeadlineBrowserHost& host,
                     CUserActivation& activation, const CServiceCertificates& certificates);
    // The page's own load of url, which goes ahead once.
    void ExpectLoad(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    void DenyFeature(const QUrl& origin, Feature feature);
    static void AnswerProxyAuthentication(QAuthenticator& authenticator);

    IHeadlineBrowserHost& m_host;
    CUserActivation& m_activation;
    // Loads started and not yet under way: a load started while another
    // is pending may come first or replace it.
    QList<QUrl> m_expectedLoads;
};

} // namespace vesk::client
