#include "CServiceCertificates.h"

#include "CRequestFilter.h"

#include <QSslConfiguration>
#include <QUrl>
#include <QWebEngineCertificateError>

namespace vesk::client
{

CServiceCertificates::CServiceCertificates(const QStringList& serviceOrigins, const QString& bundle)
    : m_origins(serviceOrigins)
{
    if (bundle.isEmpty())
        return;
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(bundle);
    if (certificates.isEmpty())
        return;
    // This process makes no connections of its own: the default
    // configuration only serves the checks below.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    m_trusted = true;
}

bool CServiceCertificates::IsServiceOrigin(const QUrl& url) const
{
    return m_origins.contains(CRequestFilter::OriginOf(url));
}

void CServiceCertificates::Answer(QWebEngineCertificateError error) const
{
    const QUrl url = error.url();
    const bool fixable = m_trusted && error.isOverridable() &&
                         error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
                         url.scheme() == QLatin1String("https") && IsServiceOrigin(url);
    if (fixable && QSslCertificate::verify(error.certificateChain(), url.host()).isEmpty())
        error.acceptCertificate();
    else
        error.rejectCertificate();
}

} // namespace vesk::client
