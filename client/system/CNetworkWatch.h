#pragma once

#include <QNetworkInformation>
#include <QObject>

namespace vesk::client
{

// The system's network state, from the network manager's backend of
// QNetworkInformation. Where that backend is not available (no network
// manager on the system bus) there is no state to follow and the network
// counts as there.
class CNetworkWatch : public QObject
{
    Q_OBJECT
public:
    explicit CNetworkWatch(QObject* parent = nullptr);

    bool HasBackend() const { return m_backend; }
    bool IsOnline() const { return m_online; }

    // A network is there for Online, Site and Local; no network for
    // Disconnected, and for Unknown, which the network manager reports while
    // it sleeps or connects.
    static bool IsUsable(QNetworkInformation::Reachability reachability);

signals:
    void OnlineChanged(bool online);

private:
    void OnReachabilityChanged(QNetworkInformation::Reachability reachability);

    bool m_backend = false;
    bool m_online = true;
};

} // namespace vesk::client
