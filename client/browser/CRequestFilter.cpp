#include "CRequestFilter.h"

#include "CPageSchemeHandler.h"

namespace vesk::client
{

bool CRequestFilter::IsAllowedScheme(const QString& scheme)
{
    const QString lower = scheme.toLower();
    return lower == QLatin1String("https") ||
           lower == QLatin1String(CPageSchemeHandler::Scheme()) || lower == QLatin1String("data") ||
           lower == QLatin1String("blob") || lower == QLatin1String("about");
}

QString CRequestFilter::OriginOf(const QUrl& url)
{
    QString origin =
        url.scheme().toLower() + QStringLiteral("://") + url.host(QUrl::FullyEncoded).toLower();
    if (url.port() != -1)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

bool CRequestFilter::IsServiceOrigin(const QUrl& url) const
{
    return m_serviceOrigins.contains(OriginOf(url));
}

void CRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!IsAllowedScheme(info.requestUrl().scheme()))
    {
        info.block(true);
        return;
    }
    switch (info.resourceType())
    {
    case QWebEngineUrlRequestInfo::ResourceTypeXhr:
    case QWebEngineUrlRequestInfo::ResourceTypePing:
    case QWebEngineUrlRequestInfo::ResourceTypeCspReport:
    case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
        if (!IsServiceOrigin(info.requestUrl()))
            info.block(true);
        break;
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeWorker:
    case QWebEngineUrlRequestInfo::ResourceTypeSharedWorker:
    case QWebEngineUrlRequestInfo::ResourceTypeServiceWorker:
    case QWebEngineUrlRequestInfo::ResourceTypePrefetch:
    case QWebEngineUrlRequestInfo::ResourceTypeObject:
        info.block(true);
        break;
    default:
        break;
    }
}

} // namespace vesk::client
