#include "controls/CHyperLinkText.h"

#include "controls/CKeyboardActivation.h"

#include <QPainter>

namespace vesk::client
{

CHyperLinkText::CHyperLinkText(QWidget* parent) : CHyperLinkBase(parent)
{
    QFont linkFont(QStringLiteral("Microsoft Sans Serif"));
    linkFont.setPixelSize(12);
    linkFont.setWeight(QFont::DemiBold);
    setFont(linkFont);
}

void CHyperLinkText::SetLink(const QString& text, const QColor& colour, bool underline)
{
    QFont linkFont = font();
    linkFont.setUnderline(underline);
    setFont(linkFont);
    m_colour = colour;
    setText(text);
    resize(sizeHint());
    update();
}

QSize CHyperLinkText::sizeHint() const
{
    const QSize extent = fontMetrics().size(Qt::TextSingleLine, text());
    return extent + QSize(2, 2);
}

void CHyperLinkText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_colour);
    painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus())
        CKeyboardActivation::DrawFocusRing(painter, *this);
}

} // namespace vesk::client
