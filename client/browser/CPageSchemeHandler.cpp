#include "CPageSchemeHandler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWebEngineUrlRequestJob>

namespace vesk::client
{

CPageSchemeHandler::CPageSchemeHandler(const QString& imagesFolder, const QString& language,
                                       QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_imagesFolder(QDir::cleanPath(imagesFolder))
{
    // Only a plain language code names a folder.
    static const QRegularExpression code(QStringLiteral("^[a-z]{2,3}$"));
    if (code.match(language).hasMatch())
        m_language = language;
}

QUrl CPageSchemeHandler::PageUrl(quint64 n)
{
    return QUrl(
        QStringLiteral("%1://%2/page/%3").arg(QString::fromLatin1(Scheme()), Host()).arg(n));
}

bool CPageSchemeHandler::IsPageUrl(const QUrl& url)
{
    return url.scheme() == QLatin1String(Scheme()) && url.host() == Host() &&
           url.path().startsWith(QLatin1String("/page/")) && !url.hasQuery();
}

QString CPageSchemeHandler::ImageFile(const QString& path) const
{
    const QString prefix = QStringLiteral("/images/");
    if (m_imagesFolder.isEmpty() || !path.startsWith(prefix))
        return QString();
    const QString name = path.mid(prefix.size());
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return QString();
    const QDir folder(m_imagesFolder);
    if (!m_language.isEmpty())
    {
        const QFileInfo translated(folder.filePath(m_language + QLatin1Char('/') + name));
        if (translated.isFile())
            return translated.filePath();
    }
    const QFileInfo file(folder.filePath(name));
    return file.isFile() ? file.filePath() : QString();
}

namespace
{
QByteArray ContentType(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("gif"))
        return QByteArrayLiteral("image/gif");
    if (suffix == QLatin1String("png"))
        return QByteArrayLiteral("image/png");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QByteArrayLiteral("image/jpeg");
    return QByteArrayLiteral("application/octet-stream");
}
} // namespace

void CPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != QByteArrayLiteral("GET") || url.host() != Host())
    {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (IsPageUrl(url))
    {
        if (url != m_pageUrl)
        {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The buffer belongs to the job and goes with it.
        auto* buffer = new QBuffer(job);
        buffer->setData(m_page);
        job->reply(QByteArrayLiteral("text/html;charset=UTF-8"), buffer);
        return;
    }
    const QString file = ImageFile(url.path(QUrl::FullyDecoded));
    if (file.isEmpty())
    {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* device = new QFile(file, job);
    if (!device->open(QIODevice::ReadOnly))
    {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(ContentType(file), device);
}

} // namespace vesk::client
