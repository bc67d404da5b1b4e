#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace vesk::client
{

// Serves the page under vesk://headlines/page/<n> (the current one only)
// and the files of the images folder under /images/; nothing else.
class CPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    CPageSchemeHandler(const QString& imagesFolder, QObject* parent);

    static QByteArray Scheme() { return QByteArrayLiteral("vesk"); }
    static QString Host() { return QStringLiteral("headlines"); }

    void SetPage(const QByteArray& html, const QUrl& url)
    {
        m_page = html;
        m_pageUrl = url;
    }
    // The address of the page's n-th load.
    static QUrl PageUrl(quint64 n);
    static bool IsPageUrl(const QUrl& url);
    // The image file that a path of this scheme (/images/<name>) names, or
    // empty.
    QString ImageFile(const QString& path) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString m_imagesFolder;
    QByteArray m_page;
    QUrl m_pageUrl;
};

} // namespace vesk::client
