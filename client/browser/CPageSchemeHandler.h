#pragma once

#include <QByteArray>
#include <QWebEngineUrlSchemeHandler>

namespace vesk::client
{

// Serves the page under vesk://headlines/page/<n> and the files of the
// images folder under their own path; nothing else.
class CPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    CPageSchemeHandler(const QString& imagesFolder, QObject* parent);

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
    QByteArray m_page;
};

} // namespace vesk::client
