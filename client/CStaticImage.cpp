#include "CStaticImage.h"

#include "CClientResources.h"

#include <QPainter>

namespace vesk::client
{

CStaticImage::CStaticImage(QWidget* parent) : QWidget(parent) {}

bool CStaticImage::LoadBitmap(int id)
{
    m_image = CClientResources::Bitmap(id);
    update();
    return !m_image.isNull();
}

QSize CStaticImage::sizeHint() const
{
    return m_image.isNull() ? QSize(16, 16) : m_image.size();
}

void CStaticImage::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_image);
}

} // namespace vesk::client
