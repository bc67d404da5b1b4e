#pragma once

#include "engine/IEngine.h"
#include "links/CLinkSessionHosts.h"
#include "links/CLinkSessionLookup.h"
#include "page/CRestartBudget.h"
#include "page/IHeadlineBrowser.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace vesk::client
{

// Shows the engine's page inside the main window and turns the navigations
// that the page starts into engine actions, by navigation mode: a retry on
// the communication-error pages, the sign-up form handed to the engine, a
// headline link opened in the user's browser.
//
// The page, the mode and the ready state live here; the web view itself
// runs in the browser helper process, started when the control shows and
// ended a while after it is hidden, so that a hidden client keeps no web
// engine. The helper's window is placed inside this control's native
// window; the control takes the keyboard focus in the window's Tab chain and
// hands it to the page, which hands it back when Tab leaves its last (or
// Shift+Tab its first) element.
class CBrowserProcess;
class CEmbeddedKeyboard;
struct CBrowserMessage;

class CHeadlineHTMLControl : public QWidget, public IHeadlineBrowserHost
{
    Q_OBJECT
public:
    // engine: where the page's actions go.
    explicit CHeadlineHTMLControl(vesk::common::EngineAccessor engine, QWidget* parent = nullptr);
    ~CHeadlineHTMLControl() override;

    // Places the control; the ready notification follows from the event
    // loop. False when the browser helper program is missing.
    bool Create(const QRect& rect, int id);
    // Shows the page; throws when the control is not ready yet.
    void Load(const std::string& html);

    bool IsReady() const { return m_ready; }
    int NavigationMode() const { return m_navigationMode; }
    void SetNavigationMode(int mode);
    const std::string& Page() const { return m_page; }
    // Whether the browser helper runs.
    bool HasBrowser() const;
    // The helper's process id, or 0.
    qint64 BrowserProcessId() const;
    // Milliseconds between hiding and releasing the view.
    static int ReleaseDelay();

    // Hands the user's proxy settings to whatever the pages load, in this
    // process and in running browser helpers.
    static void ApplyProxySettings(const vesk::common::IClientSettings& settings);

    // The part of a form's target that the engine posts to: the text up to
    // its first control character, without scheme and host.
    static std::string ResourcePart(const std::string& target);

    bool OnBeforeNavigate(const QString& url, bool formSubmission, bool byUser) override;
    void OnFormSubmitted(const QString& action, const QString& method,
                         const QByteArray& body) override;
    void OnPageLoaded(bool ok) override;
    void OnFocusLeft(bool next) override;
    void OnRendererGone(const QString& why, bool reloaded) override;

Q_SIGNALS:
    // The control is ready to show pages.
    void Initialized(int id);
    // A headline link could not be given a session; the window shows its
    // normal state again.
    void LinkUnavailable();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnReady();
    void EnsureBrowser();
    void ReleaseBrowser();
    void OpenHeadlineLink(const QString& url);
    void OnLinkAnswered(const CLinkSessionLookup::SAnswer& answer);
    void SubmitForm(const QString& action, const QByteArray& body);
    void OnBrowserMessage(const CBrowserMessage& message);
    void OnBrowserEnded(bool unanswered);
    void SendPage();
    void LogRefused(const QString& url);
    void SendProxy();
    void SendSize();
    void GiveFocusToPage(Qt::FocusReason reason);

    vesk::common::EngineAccessor m_engine;
    std::unique_ptr<CBrowserProcess> m_process;
    // The keys for the helper's window, which never takes the X focus.
    std::unique_ptr<CEmbeddedKeyboard> m_keyboard;
    // The session lookups of clicked links, off the event loop.
    std::unique_ptr<CLinkSessionLookup> m_links;
    // The hosts that links carry a session to, found at the first link.
    std::optional<CLinkSessionHosts> m_sessionHosts;
    QTimer m_releaseTimer;
    // Helpers that died while the window showed, started again at once.
    CRestartBudget m_restarts{3, std::chrono::minutes(1)};
    // Whether the helper has placed its window and takes the focus.
    bool m_browserReady = false;
    // Set while the focus comes back from the page, so that it is not given
    // to the page again.
    bool m_focusFromPage = false;
    // The page's renderer died and the page was not loaded again.
    bool m_pageLost = false;
    std::string m_page;
    // The page as the view shows it (with its security policy), and
    // whether it is the service's sign-up form.
    QByteArray m_shownPage;
    bool m_signUpPage = false;
    // Whether a refused navigation of the page was logged.
    bool m_refusalLogged = false;
    int m_id = 0;
    int m_navigationMode = 0;
    bool m_ready = false;
};

} // namespace vesk::client
