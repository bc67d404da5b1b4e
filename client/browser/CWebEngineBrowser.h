#pragma once

#include "IHeadlineBrowser.h"

#include <memory>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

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
// forms over. The scripts run in the main frame only.
class CWebEngineBrowser : public IHeadlineBrowser
{
public:
    CWebEngineBrowser(QWidget* parent, IHeadlineBrowserHost& host,
                      const CHeadlineBrowserSettings& settings);
    ~CWebEngineBrowser() override;

    QWidget* Widget() override;
    void Load(const QByteArray& html, bool signUpForm) override;
    void FocusElement(bool first) override;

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
