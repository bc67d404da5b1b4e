#pragma once

#include <QWebEnginePage>

namespace vesk::client
{

class IHeadlineBrowserHost;

// The page of the headline view: reports every navigation to the host and
// opens no windows, dialogs or file choosers.
class CHeadlineWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    CHeadlineWebPage(QWebEngineProfile* profile, IHeadlineBrowserHost& host);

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
    void AnswerProxyAuthentication(const QUrl& url, QAuthenticator* authenticator,
                                   const QString& proxyHost);

    IHeadlineBrowserHost& m_host;
};

} // namespace vesk::client
