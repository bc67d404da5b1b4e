#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vesk::client
{

// What the headline view reports: the helper (client/browserhost) implements
// it to pass each report over its channel, and the client's control to act
// on the reports it receives.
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

} // namespace vesk::client
