#pragma once

#include <QByteArray>
#include <QWebEngineUrlSchemeHandler>

namespace vesk::client
{

// Serves the page under vesk://headlines/page/<n> and the files of the
// images folder under their own path, each from the folder of the user's
// language inside it when that holds a file of the name (the page's
// pictures with words); nothing else.
class CPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    CPageSchemeHandler(const QString& imagesFolder, const QString& language, QObject* parent);

    static QByteArray Scheme() { return QByteArrayLiteral("vesk"); }
    static QString Host() { return QStringLiteral("headlines"); }

    void SetPage(const QByteArray& html) { m_page = html; }
    // The address of the page's n-th load.
    static QUrl PageUrl(quint64 n);
    static bool IsPageUrl(const QUrl& url);
    // The image file that a path of this scheme names, or empty.
    QString ImageFile(const QString& path) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString m_imagesFolder;
    QString m_language; // a folder name inside the images folder, or empty
    QByteArray m_page;
};

} // namespace vesk::client
