#pragma once

#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>

namespace vesk::client
{

// Lets the page load over https, from its own scheme and inline data only:
// plain http, local files and unknown schemes are refused. Beyond what the
// page's security policy allows, script's own requests (fetch, XHR,
// beacons, pings) go to the service's origins only, and frames and
// workers load nothing.
class CRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    CRequestFilter(const QStringList& serviceOrigins, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_serviceOrigins(serviceOrigins)
    {
    }

    static bool IsAllowedScheme(const QString& scheme);
    // scheme://host[:port] of url, in lower case.
    static QString OriginOf(const QUrl& url);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    bool IsServiceOrigin(const QUrl& url) const;

    QStringList m_serviceOrigins;
};

} // namespace vesk::client
