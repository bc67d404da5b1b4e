#include "CHyperLinkImage.h"

#include "CKeyboardActivation.h"

#include <QPainter>

namespace vesk::client
{

CHyperLinkImage::CHyperLinkImage(QWidget* parent) : CHyperLinkBase(parent) {}

bool CHyperLinkImage::LoadBitmap(int id)
{
    const bool ok = m_image.Load(id);
    update();
    return ok;
}

QSize CHyperLinkImage::sizeHint() const
{
    return m_image.IsNull() ? QSize(16, 16) : m_image.Size();
}

void CHyperLinkImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_image.Draw(painter, QRect(QPoint(0, 0), m_image.Size()));
    if (hasFocus())
        CKeyboardActivation::DrawFocusRing(painter, *this);
}

} // namespace vesk::client
