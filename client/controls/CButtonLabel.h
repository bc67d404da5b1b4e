#pragma once

#include <QFont>
#include <QString>

class QPainter;

namespace vesk::client
{

// The label of an image button, drawn at run time over label-free button
// art in the user's language: DejaVu Sans Condensed Bold, 11 px, white,
// from x = 29 after the button's glyph or centred, baseline 17 (18 while
// pressed), as the English art once carried it. A label too long for its
// button is drawn smaller (down to 8 px) and, if still too long, elided;
// it is never clipped.
class CButtonLabel
{
public:
    enum Placement
    {
        AfterGlyph,
        Centred,
    };

    // What is drawn on a button of some width.
    struct SFitted
    {
        QFont font;
        QString text; // the label, or its elided form
        qreal x = 0;  // where the text starts
        qreal baseline = 0;
        qreal width = 0;     // of the text as drawn
        qreal available = 0; // room for the text on this button
    };

    static constexpr int FullSize = 11;

    // largestSize: the pixel size the label is drawn at when it fits.
    void Set(const QString& text, Placement placement, int largestSize = FullSize);
    const QString& Text() const { return m_text; }
    // The largest pixel size, up to FullSize, at which the label fits a
    // button of this width (the smallest size when none does).
    int FittingSize(int buttonWidth) const;

    SFitted Fit(int buttonWidth, bool pressed) const;
    void Draw(QPainter& painter, int buttonWidth, bool pressed) const;

    // The label font at a pixel size.
    static QFont Font(int pixelSize);

private:
    qreal Available(int buttonWidth) const;
    int LargestFitting(int buttonWidth, int largestSize) const;

    QString m_text;
    Placement m_placement = Centred;
    int m_largestSize = FullSize;
};

} // namespace vesk::client
