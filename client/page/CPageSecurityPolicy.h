#pragma once

#include "engine/IClientSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

namespace vesk::client
{

// What a page in the headline view may load and do, written as a
// Content-Security-Policy <meta> that goes first into the page (the view
// serves pages itself and can set no header). The engine's pages (status
// pages, the headline page) run no script of their own, connect nowhere,
// hold no frames and submit no forms, except that the Retry pages keep
// their button's own handler and post to their own address. The service's
// sign-up form may run script and connect and post to the service's origins
// only. No page loads anything over plain http. The client's own scripts
// run in a world of their own and are not held back by it.
class CPageSecurityPolicy
{
public:
    enum Kind
    {
        EnginePage,
        RetryPage,
        SignUpForm,
    };

    // The kind of page a navigation mode shows.
    static Kind KindOf(int navigationMode);
    // The origins (scheme://host[:port]) of the service's configured
    // addresses.
    static QStringList ServiceOrigins(const vesk::common::IClientSettings& settings);
    static QString Policy(Kind kind, const QStringList& serviceOrigins);
    // The page as the view gets it: the policy's <meta> first (after a
    // leading document type, which keeps the page's rendering mode), and
    // the images folder's path in the page replaced by the view's own
    // /images/, so that no local path reaches the page.
    static QByteArray Prepare(const std::string& html, Kind kind, const QStringList& serviceOrigins,
                              const std::string& imagesFolder);
    // The path under which the view serves the images folder.
    static QByteArray ImagesPath() { return QByteArrayLiteral("/images/"); }

private:
    static qsizetype InsertionPoint(const QByteArray& page);
};

} // namespace vesk::client
