#include "CExternalBrowser.h"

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

bool CExternalBrowser::OpenWebAddress(const QString& url)
{
    if (!IsWebAddress(url))
    {
        vesk::common::CVeskLogger log("CExternalBrowser::OpenWebAddress",
                                      vesk::common::SeverityWarning);
        log.LogEvent("Not a web address, not opened: %s", qPrintable(url));
        return false;
    }
    return Launch(url);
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
