#pragma once

#include "controls/CBitmap.h"
#include "controls/CButtonLabel.h"

#include <QAbstractButton>

namespace vesk::client
{

// A push button drawn from bitmaps (normal, pressed, focused and disabled,
// the last two optional) with its label drawn over them as text. The
// focused bitmap is its focus mark; Space and Return press it.
class CButtonImage : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CButtonImage(QWidget* parent = nullptr);

    // Loads the bitmaps by resource number (0 = none); false when the
    // normal or pressed bitmap, or a named optional one, is missing.
    bool LoadBitmaps(int normal, int pressed, int focused = 0, int disabled = 0);

    // The bitmap that the button shows in its present state; null for none.
    const CBitmap* CurrentBitmap() const;

    // The label drawn over the bitmaps (also the button's text).
    void SetLabel(const QString& text, CButtonLabel::Placement placement,
                  int largestSize = CButtonLabel::FullSize);
    const CButtonLabel& Label() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CBitmap m_normal;
    CBitmap m_pressed;
    CBitmap m_focused;
    CBitmap m_disabled;
    CButtonLabel m_label;
};

} // namespace vesk::client
