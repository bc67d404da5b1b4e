#pragma once

#include <QPixmap>

class QPainter;

namespace vesk::client
{

// One bitmap of the artwork by resource number, with the double-resolution
// file shipped beside it ("...@2x.png"): on a device pixel ratio above 1
// (1.25, 1.5, 2, 3) it is drawn from that file, loaded on first need, so
// that it stays sharp; at 1 from the plain file.
class CBitmap
{
public:
    // False when the bitmap does not exist.
    bool Load(int id);
    bool IsNull() const { return m_normal.isNull(); }
    // Size in device-independent pixels.
    QSize Size() const { return m_normal.size(); }
    // The pixmap to draw at that ratio: the double one (its own ratio 2)
    // above 1 when it is shipped, the plain one otherwise.
    const QPixmap& For(qreal devicePixelRatio) const;
    // Draws the bitmap into the rectangle (device-independent pixels), at
    // the ratio of the painter's device.
    void Draw(QPainter& painter, const QRect& target) const;

private:
    int m_id = 0;
    QPixmap m_normal;
    mutable QPixmap m_double;
    mutable bool m_doubleLoaded = false;
};

} // namespace vesk::client
