#include "system/CNetworkWatch.h"

#include "CClientTrace.h"
#include "diagnostics/CVeskLogger.h"

namespace vesk::client
{

CNetworkWatch::CNetworkWatch(QObject* parent) : QObject(parent)
{
    // Only the network manager's backend: the others guess from the routes
    // and would call a machine without a default route offline.
    m_backend =
        QNetworkInformation::loadBackendByName(u"networkmanager") &&
        QNetworkInformation::instance() != nullptr &&
        QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability);
    vesk::common::CVeskLogger log("CNetworkWatch::CNetworkWatch", vesk::common::SeverityNote);
    if (!m_backend)
    {
        log.LogEvent("No network manager: polls run whatever the network.");
        return;
    }
    QNetworkInformation* information = QNetworkInformation::instance();
    m_online = IsUsable(information->reachability());
    log.LogEvent(m_online ? "Following the system's network state: a network is there."
                          : "Following the system's network state: no network.");
    CClientTrace::Write(QStringLiteral("network online=%1").arg(m_online ? 1 : 0));
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            &CNetworkWatch::OnReachabilityChanged);
}

bool CNetworkWatch::IsUsable(QNetworkInformation::Reachability reachability)
{
    using Reachability = QNetworkInformation::Reachability;
    return reachability == Reachability::Online || reachability == Reachability::Site ||
           reachability == Reachability::Local;
}

void CNetworkWatch::OnReachabilityChanged(QNetworkInformation::Reachability reachability)
{
    const bool online = IsUsable(reachability);
    if (online == m_online)
        return;
    m_online = online;
    CClientTrace::Write(QStringLiteral("network online=%1").arg(online ? 1 : 0));
    emit OnlineChanged(online);
}

} // namespace vesk::client
