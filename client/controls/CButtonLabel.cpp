#include "controls/CButtonLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vesk::client
{
namespace
{
constexpr int kFullSize = CButtonLabel::FullSize;
constexpr int kSmallestSize = 8;
constexpr qreal kGlyphLabelX = 29;
// Clear of the rounded outline and its inner ring on either side.
constexpr qreal kMargin = 6;
// The button art is 26 px high; an 11-px label sits on baseline 17, and a
// smaller one keeps its capitals centred on the same line.
constexpr qreal kBaseline = 17;
constexpr qreal kCapHeightShare = 0.365;
} // namespace

void CButtonLabel::Set(const QString& text, Placement placement, int largestSize)
{
    m_text = text;
    m_placement = placement;
    m_largestSize = std::clamp(largestSize, kSmallestSize, kFullSize);
}

QFont CButtonLabel::Font(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // DejaVu's condensed face is 87 % wide: asking for less would squeeze it.
    font.setStretch(QFont::SemiCondensed);
    font.setWeight(QFont::Bold);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

qreal CButtonLabel::Available(int buttonWidth) const
{
    const qreal start = m_placement == AfterGlyph ? kGlyphLabelX : kMargin;
    return std::max<qreal>(0, buttonWidth - start - kMargin);
}

int CButtonLabel::LargestFitting(int buttonWidth, int largestSize) const
{
    const qreal available = Available(buttonWidth);
    int size = largestSize;
    for (; size > kSmallestSize; --size)
        if (QFontMetricsF(Font(size)).horizontalAdvance(m_text) <= available)
            break;
    return size;
}

int CButtonLabel::FittingSize(int buttonWidth) const
{
    return LargestFitting(buttonWidth, kFullSize);
}

CButtonLabel::SFitted CButtonLabel::Fit(int buttonWidth, bool pressed) const
{
    SFitted fitted;
    fitted.available = Available(buttonWidth);
    const int size = LargestFitting(buttonWidth, m_largestSize);
    fitted.font = Font(size);
    const QFontMetricsF metrics(fitted.font);
    fitted.text = metrics.horizontalAdvance(m_text) <= fitted.available
                      ? m_text
                      : metrics.elidedText(m_text, Qt::ElideRight, fitted.available);
    fitted.width = metrics.horizontalAdvance(fitted.text);
    fitted.x = m_placement == AfterGlyph ? kGlyphLabelX : (buttonWidth - fitted.width) / 2;
    fitted.baseline = kBaseline - (kFullSize - size) * kCapHeightShare + (pressed ? 1 : 0);
    return fitted;
}

void CButtonLabel::Draw(QPainter& painter, int buttonWidth, bool pressed) const
{
    if (m_text.isEmpty())
        return;
    const SFitted fitted = Fit(buttonWidth, pressed);
    painter.save();
    painter.setFont(fitted.font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(fitted.x, fitted.baseline), fitted.text);
    painter.restore();
}

} // namespace vesk::client
