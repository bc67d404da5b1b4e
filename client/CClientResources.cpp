#include "CClientResources.h"

#include "ClientIds.h"

#include <QDir>
#include <QFile>

// The artwork is compiled into a static library, whose resources register
// only when asked to.
static void RegisterArtwork()
{
    static const bool registered = []
    {
        Q_INIT_RESOURCE(artwork);
        return true;
    }();
    (void)registered;
}

namespace vesk::client
{
namespace
{
// The 1x file (or the @2x one) of a folder whose name starts with the
// prefix, or empty.
QString FindFile(const QString& folder, const QString& prefix, bool doubleSize = false)
{
    const QDir dir(folder);
    const QLatin1String suffix(doubleSize ? "@2x.png" : ".png");
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
    {
        if (name.startsWith(prefix) && name.contains(QLatin1Char('@')) == doubleSize &&
            name.endsWith(suffix))
            return dir.filePath(name);
    }
    return QString();
}

QString FindBitmap(int id, bool doubleSize)
{
    const QString file =
        FindFile(QStringLiteral(":/buttons"), QStringLiteral("button-%1-").arg(id), doubleSize);
    return file.isEmpty() ? FindFile(QStringLiteral(":/bitmaps"),
                                     QStringLiteral("bitmap-%1-").arg(id), doubleSize)
                          : file;
}

QIcon LoadIcon(int id)
{
    const QString prefix =
        id == IconProgram ? QStringLiteral("icon-%1-").arg(id) : QStringLiteral("tray-%1-").arg(id);
    const QDir dir(QStringLiteral(":/icons"));
    QIcon icon;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
    {
        if (name.startsWith(prefix) && name.endsWith(QLatin1String(".png")))
            icon.addFile(dir.filePath(name));
    }
    return icon;
}
} // namespace

QPixmap CClientResources::Bitmap(int id)
{
    RegisterArtwork();
    const QString file = FindBitmap(id, false);
    return file.isEmpty() ? QPixmap() : QPixmap(file);
}

QPixmap CClientResources::DoubleBitmap(int id)
{
    RegisterArtwork();
    const QString file = FindBitmap(id, true);
    return file.isEmpty() ? QPixmap() : QPixmap(file);
}

QIcon CClientResources::Icon(int id, bool* fellBack)
{
    RegisterArtwork();
    if (fellBack != nullptr)
        *fellBack = false;
    QIcon icon = LoadIcon(id);
    if (!icon.isNull() || id == IconProgram)
        return icon;
    if (fellBack != nullptr)
        *fellBack = true;
    return LoadIcon(IconProgram);
}

QUrl CClientResources::NotificationSound()
{
    RegisterArtwork();
    return QUrl(QStringLiteral("qrc:/sound/wave-385.wav"));
}

} // namespace vesk::client
