#pragma once

#include <QRect>

namespace vesk::client
{

// Dialog units of the window layouts in pixels, as the default dialog font
// gives them at 96 dpi: 1.75 pixels across, 1.875 down.
class CDialogUnits
{
public:
    static int X(int units) { return (units * 7 + 2) / 4; }
    static int Y(int units) { return (units * 15 + 4) / 8; }
    static QSize ToPixels(const QSize& units) { return {X(units.width()), Y(units.height())}; }
    static QRect ToPixels(const QRect& units)
    {
        return {X(units.x()), Y(units.y()), X(units.width()), Y(units.height())};
    }
};

} // namespace vesk::client
