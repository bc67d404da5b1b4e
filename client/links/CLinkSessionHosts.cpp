#include "links/CLinkSessionHosts.h"

#include <QUrl>

namespace vesk::client
{
using vesk::common::CInternetRequest;

CLinkSessionHosts::CLinkSessionHosts(const std::vector<std::string>& addresses)
{
    for (const std::string& address : addresses)
    {
        const QString key = Key(QString::fromStdString(address));
        if (!key.isEmpty())
            m_hosts.insert(key);
    }
}

CLinkSessionHosts CLinkSessionHosts::Configured(vesk::common::IEngine& engine)
{
    std::vector<std::string> addresses = engine.Settings().GetServiceURLs();
    for (CInternetRequest::type type :
         {CInternetRequest::RESERVE_FLIGHT, CInternetRequest::RESERVE_CAR,
          CInternetRequest::RESERVE_HOTEL, CInternetRequest::RESERVE_CRUISE,
          CInternetRequest::WEB_CHECK_IN, CInternetRequest::FLIGHT_TRACKER,
          CInternetRequest::TEXT_ALERTS, CInternetRequest::LARKMOOR_WEB,
          CInternetRequest::FLYER_CLUB, CInternetRequest::TELL_A_FRIEND,
          CInternetRequest::UPDATE_REGISTRATION})
    {
        try
        {
            addresses.push_back(engine.GetInternetRequestURL(type));
        }
        catch (...)
        {
            // A link that cannot be made names no host.
        }
    }
    return CLinkSessionHosts(addresses);
}

QString CLinkSessionHosts::Key(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QString();
    return scheme + QStringLiteral("://") + parsed.host(QUrl::FullyEncoded).toLower();
}

bool CLinkSessionHosts::Carries(const QString& url) const
{
    const QString key = Key(url);
    return !key.isEmpty() && m_hosts.contains(key);
}

} // namespace vesk::client
