#pragma once

#include "engine/IEngine.h"

#include <QSet>
#include <QString>

#include <string>
#include <vector>

namespace vesk::client
{

// The hosts that a headline link may carry a session to: those of the
// service's own addresses and of the configured web links. A session opens
// the customer's registration pages, so a link to any other host opens
// without one. A host counts only with the scheme it is configured with,
// so that a session never goes in the clear to a host configured secure.
class CLinkSessionHosts
{
public:
    explicit CLinkSessionHosts(const std::vector<std::string>& addresses);
    // The configured service addresses and the engine's web links.
    static CLinkSessionHosts Configured(vesk::common::IEngine& engine);

    bool Carries(const QString& url) const;

private:
    static QString Key(const QString& url);

    QSet<QString> m_hosts;
};

} // namespace vesk::client
