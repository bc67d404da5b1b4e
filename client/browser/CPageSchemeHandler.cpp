#include "CPageSchemeHandler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>

namespace vesk::client
{

CPageSchemeHandler::CPageSchemeHandler(const QString& imagesFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_imagesFolder(QDir::cleanPath(imagesFolder))
{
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
    const QFileInfo file(QDir(m_imagesFolder).filePath(name));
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
