#pragma once

#include <QVariantMap>

namespace vesk::client
{

// The program's icon on its desktop notifications, in each form a
// notification service may read: by name (the installed theme icon), as a
// file of the installed icon where there is one, and as pixels, which need
// no installed icon at all (a build run from its folder).
class CNotificationIcon
{
public:
    // The icon's name, for the Notify call's app_icon.
    static QString Name() { return QStringLiteral("vesk"); }
    // Adds "image-path" and "image-data" to a Notify call's hints.
    static void AddHints(QVariantMap& hints);
    // The side of the square the pixels are sent at.
    static constexpr int ImageSize = 48;
};

} // namespace vesk::client
