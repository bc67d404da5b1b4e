#include "controls/CButtonImage.h"

#include "CClientTrace.h"
#include "controls/CKeyboardActivation.h"

#include <QPainter>

namespace vesk::client
{

CButtonImage::CButtonImage(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

bool CButtonImage::LoadBitmaps(int normal, int pressed, int focused, int disabled)
{
    const bool ok = m_normal.Load(normal) && m_pressed.Load(pressed) &&
                    (focused == 0 || m_focused.Load(focused)) &&
                    (disabled == 0 || m_disabled.Load(disabled));
    if (focused == 0)
        m_focused = CBitmap();
    if (disabled == 0)
        m_disabled = CBitmap();
    update();
    return ok;
}

const CBitmap* CButtonImage::CurrentBitmap() const
{
    if (!isEnabled())
        return m_disabled.IsNull() ? nullptr : &m_disabled;
    if (isDown())
        return &m_pressed;
    if (hasFocus() && !m_focused.IsNull())
        return &m_focused;
    return &m_normal;
}

void CButtonImage::SetLabel(const QString& text, CButtonLabel::Placement placement, int largestSize)
{
    m_label.Set(text, placement, largestSize);
    setText(text);
    update();
    // How the label fits this button, for the tests that look for clipping.
    const CButtonLabel::SFitted fitted = m_label.Fit(width(), false);
    CClientTrace::Write(QStringLiteral("label %1 %2 %3 %4 %5")
                            .arg(objectName())
                            .arg(fitted.width, 0, 'f', 1)
                            .arg(fitted.available, 0, 'f', 1)
                            .arg(fitted.font.pixelSize())
                            .arg(fitted.text));
}

QSize CButtonImage::sizeHint() const
{
    return m_normal.IsNull() ? QSize(16, 16) : m_normal.Size();
}

void CButtonImage::paintEvent(QPaintEvent*)
{
    const CBitmap* bitmap = CurrentBitmap();
    if (bitmap == nullptr || bitmap->IsNull())
        return;
    QPainter painter(this);
    bitmap->Draw(painter, QRect(QPoint(0, 0), bitmap->Size()));
    m_label.Draw(painter, bitmap->Size().width(), bitmap == &m_pressed);
}

void CButtonImage::keyPressEvent(QKeyEvent* event)
{
    if (!CKeyboardActivation::ClickOnReturn(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

} // namespace vesk::client
