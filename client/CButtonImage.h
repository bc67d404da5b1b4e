#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace vesk::client
{

// A push button drawn entirely from bitmaps: normal, pressed, focused and
// disabled (the last two optional).
class CButtonImage : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CButtonImage(QWidget* parent = nullptr);

    // Loads the bitmaps by resource number (0 = none); false when the
    // normal or pressed bitmap, or a named optional one, is missing.
    bool LoadBitmaps(int normal, int pressed, int focused = 0, int disabled = 0);

    // The bitmap that the button shows in its present state; null for none.
    const QPixmap* CurrentBitmap() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_pressed;
    QPixmap m_focused;
    QPixmap m_disabled;
};

} // namespace vesk::client
