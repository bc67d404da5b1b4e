#pragma once

#include <QIcon>
#include <QPixmap>
#include <QUrl>

namespace vesk::client
{

// The program's artwork by resource number: bitmaps, icons and the
// notification sound, compiled into the program.
class CClientResources
{
public:
    // A null pixmap when the bitmap does not exist.
    static QPixmap Bitmap(int id);
    // Its double-resolution file ("@2x"); null when none is shipped.
    static QPixmap DoubleBitmap(int id);
    // The icon; the program icon when it does not exist, a null icon when
    // that is missing too.
    static QIcon Icon(int id, bool* fellBack = nullptr);
    static QUrl NotificationSound();
};

} // namespace vesk::client
