#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

class QWebEngineCertificateError;

namespace vesk::client
{

// The extra certificates that the service's own hosts may be signed with
// (the configured CA bundle): a certificate the web engine does not know
// is accepted for those hosts, and only for them, when its chain leads to
// one of these and names the host. Everything else stays refused.
class CServiceCertificates
{
public:
    CServiceCertificates(const QStringList& serviceOrigins, const QString& bundle);

    void Answer(QWebEngineCertificateError error) const;

private:
    bool IsServiceOrigin(const QUrl& url) const;

    QStringList m_origins;
    bool m_trusted = false;
};

} // namespace vesk::client
