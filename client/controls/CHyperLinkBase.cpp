#include "controls/CHyperLinkBase.h"

#include "controls/CKeyboardActivation.h"

#include <QEnterEvent>

namespace vesk::client
{

CHyperLinkBase::CHyperLinkBase(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void CHyperLinkBase::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    setCursor(Qt::PointingHandCursor);
    QAbstractButton::enterEvent(event);
}

void CHyperLinkBase::leaveEvent(QEvent* event)
{
    m_hovering = false;
    setCursor(Qt::ArrowCursor);
    QAbstractButton::leaveEvent(event);
}

void CHyperLinkBase::keyPressEvent(QKeyEvent* event)
{
    if (!CKeyboardActivation::ClickOnReturn(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

} // namespace vesk::client
