#include "CButtonImage.h"

#include "CClientResources.h"

#include <QPainter>

namespace vesk::client
{

CButtonImage::CButtonImage(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

bool CButtonImage::LoadBitmaps(int normal, int pressed, int focused, int disabled)
{
    m_normal = CClientResources::Bitmap(normal);
    m_pressed = CClientResources::Bitmap(pressed);
    m_focused = focused != 0 ? CClientResources::Bitmap(focused) : QPixmap();
    m_disabled = disabled != 0 ? CClientResources::Bitmap(disabled) : QPixmap();
    update();
    return !m_normal.isNull() && !m_pressed.isNull() && (focused == 0 || !m_focused.isNull()) &&
           (disabled == 0 || !m_disabled.isNull());
}

const QPixmap* CButtonImage::CurrentBitmap() const
{
    if (!isEnabled())
        return m_disabled.isNull() ? nullptr : &m_disabled;
    if (isDown())
        return &m_pressed;
    if (hasFocus() && !m_focused.isNull())
        return &m_focused;
    return &m_normal;
}

QSize CButtonImage::sizeHint() const
{
    return m_normal.isNull() ? QSize(16, 16) : m_normal.size();
}

void CButtonImage::paintEvent(QPaintEvent*)
{
    const QPixmap* bitmap = CurrentBitmap();
    if (bitmap == nullptr || bitmap->isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *bitmap);
}

} // namespace vesk::client
