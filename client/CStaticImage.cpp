#include "CStaticImage.h"

#include <QPainter>

namespace vesk::client
{

CStaticImage::CStaticImage(QWidget* parent) : QWidget(parent) {}

bool CStaticImage::LoadBitmap(int id)
{
    const bool ok = m_image.Load(id);
    update();
    return ok;
}

QSize CStaticImage::sizeHint() const
{
    return m_image.IsNull() ? QSize(16, 16) : m_image.Size();
}

void CStaticImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_image.Draw(painter, rect());
}

} // namespace vesk::client
