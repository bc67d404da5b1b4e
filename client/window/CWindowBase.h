#pragma once

#include "controls/CBitmap.h"

#include <QWidget>

namespace vesk::client
{

// A top-level window with the program's background: the solid colour on
// displays of more than 256 colours, the background bitmap stretched over
// the window on displays of 256 colours or fewer.
class CWindowBase : public QWidget
{
    Q_OBJECT
public:
    explicit CWindowBase(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    static QColor BackgroundColour() { return QColor(102, 102, 204); }
    // True when the background is the stretched bitmap.
    bool UsesBackgroundBitmap() const;
    static bool UsesBitmapForDepth(int depth) { return depth <= 8; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CBitmap m_background;
};

} // namespace vesk::client
