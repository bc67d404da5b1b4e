#include "page/CPageSecurityPolicy.h"

#include "ClientIds.h"

#include <QCryptographicHash>
#include <QUrl>

namespace vesk::client
{
namespace
{
// The Retry button's own handler on the communication-error pages.
const char* const kRetryHandler = "this.disabled=true;document.retry.submit();";

QString HashSource(const char* script)
{
    return QStringLiteral("'sha256-%1'")
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(script), QCryptographicHash::Sha256).toBase64()));
}

QString Sources(const QStringList& origins)
{
    return origins.isEmpty() ? QStringLiteral("'none'") : origins.join(QLatin1Char(' '));
}

QString OriginOf(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QString();
    QString origin = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded).toLower();
    if (url.port() != -1)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}
} // namespace

CPageSecurityPolicy::Kind CPageSecurityPolicy::KindOf(int navigationMode)
{
    switch (navigationMode)
    {
    case NavRegistrationForm:
        return SignUpForm;
    case NavRegisterFormCommError:
    case NavConfirmInstallCommError:
        return RetryPage;
    default:
        return EnginePage;
    }
}

QStringList CPageSecurityPolicy::ServiceOrigins(const vesk::common::IClientSettings& settings)
{
    QStringList origins;
    for (const std::string& address : settings.GetServiceURLs())
    {
        const QString origin = OriginOf(address);
        if (!origin.isEmpty() && !origins.contains(origin))
            origins.append(origin);
    }
    return origins;
}

QString CPageSecurityPolicy::Policy(Kind kind, const QStringList& serviceOrigins)
{
    // Images from the page's own scheme (the images folder), inline data
    // and secure hosts; styles inline only; nothing else unless named.
    QString policy = QStringLiteral("default-src 'none'; img-src 'self' vesk: data: https:; "
                                    "style-src 'unsafe-inline'; font-src 'self' vesk: data:; "
                                    "base-uri 'none'; ");
    switch (kind)
    {
    case EnginePage:
        policy += QStringLiteral("form-action 'none'");
        break;
    case RetryPage:
        policy += QStringLiteral("script-src 'unsafe-hashes' %1; form-action 'self' vesk:")
                      .arg(HashSource(kRetryHandler));
        break;
    case SignUpForm:
    {
        const QString service = Sources(serviceOrigins);
        policy += QStringLiteral("script-src 'unsafe-inline' %1; connect-src %1; form-action %1")
                      .arg(service);
        break;
    }
    }
    return policy;
}

qsizetype CPageSecurityPolicy::InsertionPoint(const QByteArray& page)
{
    qsizetype at = page.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < page.size() && (page[at] == ' ' || page[at] == '\t' || page[at] == '\n' ||
                                page[at] == '\r' || page[at] == '\f'))
        ++at;
    static const QByteArray doctype = QByteArrayLiteral("<!doctype");
    if (page.mid(at, doctype.size()).toLower() != doctype)
        return 0;
    const qsizetype end = page.indexOf('>', at);
    return end < 0 ? 0 : end + 1;
}

QByteArray CPageSecurityPolicy::Prepare(const std::string& html, Kind kind,
                                        const QStringList& serviceOrigins,
                                        const std::string& imagesFolder)
{
    QByteArray page = QByteArray::fromStdString(html);
    if (!imagesFolder.empty())
        page.replace(QByteArray::fromStdString(imagesFolder) + '/', ImagesPath());
    const QByteArray meta = QByteArrayLiteral("<meta http-equiv=\"Content-Security-Policy\" "
                                              "content=\"") +
                            Policy(kind, serviceOrigins).toUtf8() + QByteArrayLiteral("\">");
    page.insert(InsertionPoint(page), meta);
    return page;
}

} // namespace vesk::client
