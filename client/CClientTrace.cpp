#include "CClientTrace.h"

#include <QFile>

namespace vesk::client
{

void CClientTrace::Write(const QString& line)
{
    static const QString path = qEnvironmentVariable("VESK_CLIENT_TRACE");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

} // namespace vesk::client
