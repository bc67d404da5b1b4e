#include "controls/CBitmap.h"

#include "CClientResources.h"

#include <QPaintDevice>
#include <QPainter>

namespace vesk::client
{

bool CBitmap::Load(int id)
{
    m_id = id;
    m_normal = CClientResources::Bitmap(id);
    m_double = QPixmap();
    m_doubleLoaded = false;
    return !m_normal.isNull();
}

const QPixmap& CBitmap::For(qreal devicePixelRatio) const
{
    if (devicePixelRatio <= 1.0 || m_normal.isNull())
        return m_normal;
    if (!m_doubleLoaded)
    {
        m_doubleLoaded = true;
        m_double = CClientResources::DoubleBitmap(m_id);
        // Only a file of exactly twice the size stands for the same picture.
        if (m_double.size() == m_normal.size() * 2)
            m_double.setDevicePixelRatio(2.0);
        else
            m_double = QPixmap();
    }
    return m_double.isNull() ? m_normal : m_double;
}

void CBitmap::Draw(QPainter& painter, const QRect& target) const
{
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap& pixmap = For(ratio);
    if (pixmap.isNull())
        return;
    // Ratios other than 1 and 2 scale the double file down: smoothly.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 1.0 && ratio != 2.0);
    painter.drawPixmap(target, pixmap);
    painter.restore();
}

} // namespace vesk::client
