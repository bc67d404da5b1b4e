#include "controls/CHyperLinkImage.h"

#include "controls/CKeyboardActivation.h"

#include <QPainter>

namespace vesk::client
{

CHyperLinkImage::CHyperLinkImage(QWidget* parent) : CImageControl(parent) {}

void CHyperLinkImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Image().Draw(painter, QRect(QPoint(0, 0), Image().Size()));
    if (hasFocus())
        CKeyboardActivation::DrawFocusRing(painter, *this);
}

} // namespace vesk::client
