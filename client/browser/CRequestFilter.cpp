#include "CRequestFilter.h"

#include "CPageSchemeHandler.h"

namespace vesk::client
{

bool CRequestFilter::IsAllowedScheme(const QString& scheme)
{
    const QString lower = scheme.toLower();
    return lower == QLatin1String("http") || lower == QLatin1String("https") ||
           lower == QLatin1String(CPageSchemeHandler::Scheme()) || lower == QLatin1String("data") ||
           lower == QLatin1String("blob") || lower == QLatin1String("about");
}

void CRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!IsAllowedScheme(info.requestUrl().scheme()))
        info.block(true);
}

} // namespace vesk::client
