#pragma once

#include <QString>

namespace vesk::client
{

// Whether the program can open its display before Qt tries: Qt ends a
// program whose window system it cannot reach with an abort. The window
// holds the browser helper's window inside its own, which takes X11; in a
// Wayland session that is XWayland.
class CDisplayCheck
{
public:
    // Empty when the display opens, or when the user chose a platform other
    // than X11 (Qt's own errors then); otherwise the one line to print.
    static QString Problem();
};

} // namespace vesk::client
