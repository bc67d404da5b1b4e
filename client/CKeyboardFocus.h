#pragma once

#include <QWidget>

namespace vesk::client
{

// Moves the X keyboard focus between the client's window and the browser
// helper's window inside it. Qt activates top-level windows only, and counts
// a window as active still while the focus is in a child window of another
// process; both sides therefore set the focus themselves.
class CKeyboardFocus
{
public:
    // Gives the keyboard to the widget's native window. Off X11, activates
    // the widget's window instead.
    static void Give(QWidget* widget);
    // Whether the widget's native window takes key events. X11 sends a key
    // to the window under the pointer when that lies inside the focused
    // window: the helper's window stops taking keys while the client has
    // the keyboard, so that they reach the client's window around it.
    static void TakeKeys(QWidget* widget, bool take);
};

} // namespace vesk::client
