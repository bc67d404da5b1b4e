#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace vesk::client
{

// Serves the page under vesk://headlines/page/<n> (the current one only)
// and the files of the images folder under /images/, each from the folder
// of the user's language inside it when that holds a file of the name (the
// page's pictures with words); nothing else.
class CPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    CPageSchemeHandler(const QString& imagesFolder, const QString& language, QObject* parent);

    static QByteArray Scheme() { return QByteArrayLiteral("vesk"); }
    static QString Host() { return QStringLiteral("headlines"); }

    void SetPage(const QByteArray& html, const QUrl& url)
    {
        m_page = html;
        m_pageUrl = url;
    }
    // The address of the page being served.
    const QUrl& CurrentPageUrl() const { return m_pageUrl; }
    // The address of the page's n-th load.
    static QUrl PageUrl(quint64 n);
    static bool IsPageUrl(const QUrl& url);
    // The image file that a path of this scheme (/images/<name>) names, or
    // empty.
    QString ImageFile(const QString& path) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString m_imagesFolder;
    QString m_language; // a folder name inside the images folder, or empty
    QByteArray m_page;
    QUrl m_pageUrl;
};

} // namespace vesk::client
