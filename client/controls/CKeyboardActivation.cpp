#include "controls/CKeyboardActivation.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>

namespace vesk::client
{

bool CKeyboardActivation::ClickOnReturn(QAbstractButton& button, const QKeyEvent& event)
{
    if ((event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) ||
        event.modifiers() & ~Qt::KeypadModifier)
        return false;
    if (!event.isAutoRepeat())
        button.animateClick();
    return true;
}

void CKeyboardActivation::DrawFocusRing(QPainter& painter, const QWidget& widget)
{
    painter.save();
    // White, as the links are: the window's background is a dark blue.
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace vesk::client
