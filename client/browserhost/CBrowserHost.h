#pragma once

#include "page/CBrowserChannel.h"
#include "page/IHeadlineBrowser.h"

#include <QObject>

#include <memory>

namespace vesk::client
{

class CBrowserHostWindow;
class CWebEngineBrowser;

// The helper's side of the channel: builds the web view in a window that
// the X11 server embeds in the client's control (XEmbed), loads the pages
// it is sent and reports back what the page does.
class CBrowserHost : public QObject, public IHeadlineBrowserHost
{
    Q_OBJECT
public:
    CBrowserHost();
    ~CBrowserHost() override;
    bool Open(int descriptor);

    bool OnBeforeNavigate(const QString& url, bool formSubmission, bool byUser) override;
    void OnFormSubmitted(const QString& action, const QString& method,
                         const QByteArray& body) override;
    void OnPageLoaded(bool ok) override;
    void OnFocusLeft(bool next) override;
    void OnRendererGone(const QString& why, bool reloaded) override;

Q_SIGNALS:
    void Closed();

private:
    void OnMessage(const CBrowserMessage& message);
    void StartView(const CBrowserMessage& message);
    static void SetProxy(const CBrowserMessage& message);

    CBrowserChannel m_channel;
    std::unique_ptr<CBrowserHostWindow> m_window;
    // Declared after the window, so that it goes first.
    std::unique_ptr<CWebEngineBrowser> m_browser;
    QByteArray m_page;
    bool m_signUpPage = false;
    bool m_pageWaiting = false;
};

} // namespace vesk::client
