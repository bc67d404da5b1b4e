#pragma once

#include <QWidget>

namespace vesk::client
{

// The X keyboard focus of the client's window, and which of its windows
// take key events. Qt activates top-level windows only; the client gives its
// own window the focus where Qt would not (a click into the page), and the
// keys for the page go on through CEmbeddedKeyboard.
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
