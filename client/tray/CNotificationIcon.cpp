#include "tray/CNotificationIcon.h"

#include "CClientResources.h"
#include "ClientIds.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QImage>
#include <QStandardPaths>
#include <QUrl>

namespace
{
// The notification protocol's raw image, (iiibiiay): width, height, bytes
// per row, alpha, bits per sample, samples per pixel, then the RGBA bytes.
struct NotificationImage
{
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};
} // namespace

Q_DECLARE_METATYPE(NotificationImage)

namespace
{
QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha
             << image.bitsPerSample << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage& image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >>
        image.bitsPerSample >> image.channels >> image.data;
    argument.endStructure();
    return argument;
}

NotificationImage MakeImage()
{
    const QImage pixels = vesk::client::CClientResources::Icon(vesk::client::IconProgram)
                              .pixmap(vesk::client::CNotificationIcon::ImageSize)
                              .toImage()
                              .convertToFormat(QImage::Format_RGBA8888);
    NotificationImage image;
    if (pixels.isNull())
        return image;
    image.width = pixels.width();
    image.height = pixels.height();
    image.rowStride = static_cast<int>(pixels.bytesPerLine());
    image.data = QByteArray(reinterpret_cast<const char*>(pixels.constBits()),
                            static_cast<qsizetype>(pixels.sizeInBytes()));
    return image;
}

// The installed icon's file, where the program is installed; else its name.
QString ImagePath()
{
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QStringLiteral("icons/hicolor/%1x%1/apps/%2.png")
                                                    .arg(vesk::client::CNotificationIcon::ImageSize)
                                                    .arg(vesk::client::CNotificationIcon::Name()));
    return file.isEmpty() ? vesk::client::CNotificationIcon::Name()
                          : QUrl::fromLocalFile(file).toString();
}
} // namespace

namespace vesk::client
{

void CNotificationIcon::AddHints(QVariantMap& hints)
{
    static const NotificationImage image = []
    {
        qDBusRegisterMetaType<NotificationImage>();
        return MakeImage();
    }();
    static const QString path = ImagePath();
    hints.insert(QStringLiteral("image-path"), path);
    if (!image.data.isEmpty())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(image));
}

} // namespace vesk::client
