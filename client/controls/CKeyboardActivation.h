#pragma once

class QAbstractButton;
class QKeyEvent;
class QPainter;
class QWidget;

namespace vesk::client
{

// Keyboard use of the window's own buttons and links: Return and Enter
// click the focused one as Space does, and a link shows a focus ring.
class CKeyboardActivation
{
public:
    // True when the key was Return or Enter and the button was clicked.
    static bool ClickOnReturn(QAbstractButton& button, const QKeyEvent& event);
    // A dotted white ring just inside the widget.
    static void DrawFocusRing(QPainter& painter, const QWidget& widget);
};

} // namespace vesk::client
