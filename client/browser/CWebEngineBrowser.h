#pragma once

#include "page/IHeadlineBrowser.h"

#include <memory>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace vesk::client
{

class CFormSubmissionBridge;
class CHeadlineWebPage;
class CPageSchemeHandler;
class CServiceCertificates;
class CUserActivation;

// The headline view on the web engine: an off-the-record profile of its
// own, the page served through the program's own scheme, and the scripts
// that hand the keyboard back and, on the sign-up form only, submitted
// forms over. The scripts run in the main frame only. It is linked into
// the browser helper only, so that the client never maps the web engine.
class CWebEngineBrowser
{
public:
    // What the web engine needs before the application object exists: its
    // environment and the page scheme.
    static void PrepareProcess();

    CWebEngineBrowser(QWidget* parent, IHeadlineBrowserHost& host,
                      const CHeadlineBrowserSettings& settings);
    ~CWebEngineBrowser();
    CWebEngineBrowser(const CWebEngineBrowser&) = delete;
    CWebEngineBrowser& operator=(const CWebEngineBrowser&) = delete;

    QWidget* Widget();
    // Shows the page; any size. signUpForm: the service's form, whose
    // submission the view hands over.
    void Load(const QByteArray& html, bool signUpForm);
    // Puts the keyboard on the page's first or last focusable element.
    void FocusElement(bool first);

private:
    void ConfigureProfile(const CHeadlineBrowserSettings& settings);
    void InjectScripts();
    void CaptureForms(bool capture);
    // Loads the page being served again (after its renderer died).
    void ReloadPage();

    std::unique_ptr<CUserActivation> m_activation;
    std::unique_ptr<CServiceCertificates> m_certificates;
    // Declared so that the view goes first and the profile last.
    std::unique_ptr<QWebEngineProfile> m_profile;
    CPageSchemeHandler* m_schemeHandler; // owned by the profile
    std::unique_ptr<QWebChannel> m_channel;
    std::unique_ptr<CFormSubmissionBridge> m_bridge;
    std::unique_ptr<CHeadlineWebPage> m_page;
    std::unique_ptr<QWebEngineView> m_view;
    quint64 m_loads = 0;
};

} // namespace vesk::client
