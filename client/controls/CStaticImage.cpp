#include "controls/CStaticImage.h"

#include <QPainter>

namespace vesk::client
{

CStaticImage::CStaticImage(QWidget* parent) : CImageControl(parent) {}

void CStaticImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Image().Draw(painter, rect());
}

} // namespace vesk::client
