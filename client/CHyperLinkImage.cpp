#include "CHyperLinkImage.h"

#include "CClientResources.h"

#include <QPainter>

namespace vesk::client
{

CHyperLinkImage::CHyperLinkImage(QWidget* parent) : CHyperLinkBase(parent) {}

bool CHyperLinkImage::LoadBitmap(int id)
{
    m_image = CClientResources::Bitmap(id);
    update();
    return !m_image.isNull();
}

QSize CHyperLinkImage::sizeHint() const
{
    return m_image.isNull() ? QSize(16, 16) : m_image.size();
}

void CHyperLinkImage::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
}

} // namespace vesk::client
