#include "links/CExternalBrowser.h"

#include "diagnostics/CVeskLogger.h"

#include <QProcess>
#include <QUrl>

namespace vesk::client
{

bool CExternalBrowser::IsWebAddress(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool CExternalBrowser::CheckWebAddress(const QString& url, const char* caller)
{
    if (IsWebAddress(url))
        return true;
    vesk::common::CVeskLogger log(caller, vesk::common::SeverityWarning);
    log.LogEvent("Not a web address, not opened: %s", qPrintable(Printable(url)));
    return false;
}

bool CExternalBrowser::OpenWebAddress(const QString& url)
{
    return CheckWebAddress(url, "CExternalBrowser::OpenWebAddress") && Launch(url);
}

QString CExternalBrowser::Printable(const QString& url)
{
    if (url.isEmpty())
        return QStringLiteral("(empty)");
    constexpr qsizetype kLongest = 300;
    QString text = url.left(kLongest);
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    return url.size() > kLongest ? text + QStringLiteral("...") : text;
}

bool CExternalBrowser::OpenLocalFile(const QString& path)
{
    return Launch(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

bool CExternalBrowser::Launch(const QString& argument)
{
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {argument}))
        return true;
    vesk::common::CVeskLogger log("CExternalBrowser::Launch");
    log.LogEvent("Could not start xdg-open for %s", qPrintable(argument));
    return false;
}

} // namespace vesk::client
