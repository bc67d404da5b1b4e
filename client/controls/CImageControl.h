#pragma once

#include "controls/CBitmap.h"

#include <QSize>
#include <QWidget>

namespace vesk::client
{

// The part the image controls share, over the widget class they grow from:
// one bitmap, loaded by resource id and asked for as the control's size
// (16 x 16 while there is none). Each control paints it its own way.
template <class Base> class CImageControl : public Base
{
public:
    explicit CImageControl(QWidget* parent) : Base(parent) {}

    // False when the bitmap does not exist.
    bool LoadBitmap(int id)
    {
        const bool ok = m_image.Load(id);
        this->update();
        return ok;
    }

    QSize sizeHint() const override { return m_image.IsNull() ? QSize(16, 16) : m_image.Size(); }

protected:
    const CBitmap& Image() const { return m_image; }

private:
    CBitmap m_image;
};

} // namespace vesk::client
