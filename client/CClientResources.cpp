#include "CClientResources.h"

#include "ClientIds.h"

#include <QFile>

namespace vesk::client
{

QPixmap CClientResources::Bitmap(int id)
{
    return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

QIcon CClientResources::Icon(int id, bool* fellBack)
{
    const QString path = QStringLiteral(":/icons/%1.png").arg(id);
    if (fellBack != nullptr)
        *fellBack = false;
    if (QFile::exists(path))
        return QIcon(path);
    if (fellBack != nullptr)
        *fellBack = true;
    const QString fallback = QStringLiteral(":/icons/%1.png").arg(IconProgram);
    return QFile::exists(fallback) ? QIcon(fallback) : QIcon();
}

QUrl CClientResources::NotificationSound()
{
    return QUrl(QStringLiteral("qrc:/sounds/385.wav"));
}

} // namespace vesk::client
