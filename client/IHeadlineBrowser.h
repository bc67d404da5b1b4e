#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <memory>

class QWidget;

namespace vesk::client
{

// What the headline browser module reports to the control that hosts it.
class IHeadlineBrowserHost
{
public:
    virtual ~IHeadlineBrowserHost() = default;
    // Every navigation the page starts; false cancels it. byUser: the main
    // frame follows a link or submits a form at the user's own click or key.
    virtual bool OnBeforeNavigate(const QString& url, bool formSubmission, bool byUser) = 0;
    // A form that the page submits: its target as written in the page, its
    // method in lower case, and for "post" its body, encoded as
    // application/x-www-form-urlencoded exactly as the browser sends it.
    virtual void OnFormSubmitted(const QString& action, const QString& method,
                                 const QByteArray& body) = 0;
    // A page given to Load has finished loading, with its images.
    virtual void OnPageLoaded(bool ok) = 0;
    // Tab left the page's last element (next), or Shift+Tab its first.
    virtual void OnFocusLeft(bool next) = 0;
    // The page's renderer process died (why: how); reloaded: the page is
    // being loaded again.
    virtual void OnRendererGone(const QString& why, bool reloaded) { (void)why, (void)reloaded; }
};

// Settings the view is created with.
struct CHeadlineBrowserSettings
{
    // The only local folder the page may read, for its images.
    QString imagesFolder;
    // The service's origins (scheme://host[:port]): the only hosts that the
    // sign-up form may connect and post to.
    QStringList serviceOrigins;
    // Extra certificates (PEM) that the service's own hosts may be signed
    // with, besides the system's; empty for none.
    QString caBundle;
    // The user's language: the images folder's folder of that name holds the
    // page's pictures with words in it, served under the English names.
    QString language;
};

// One web view that shows pages from text.
class IHeadlineBrowser
{
public:
    virtual ~IHeadlineBrowser() = default;
    virtual QWidget* Widget() = 0;
    // Shows the page; any size. signUpForm: the service's form, whose
    // submission the view hands over.
    virtual void Load(const QByteArray& html, bool signUpForm) = 0;
    // Puts the keyboard on the page's first or last focusable element.
    virtual void FocusElement(bool first) = 0;
};

// Entry point of the browser module.
class IHeadlineBrowserFactory
{
public:
    virtual ~IHeadlineBrowserFactory() = default;
    virtual std::unique_ptr<IHeadlineBrowser> Create(QWidget* parent, IHeadlineBrowserHost& host,
                                                     const CHeadlineBrowserSettings& settings) = 0;
};

} // namespace vesk::client

#define VESK_HEADLINE_BROWSER_FACTORY_IID "com.larkmoor.vesk.IHeadlineBrowserFactory/3"
Q_DECLARE_INTERFACE(vesk::client::IHeadlineBrowserFactory, VESK_HEADLINE_BROWSER_FACTORY_IID)
