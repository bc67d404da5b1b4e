#include "CClientTestApp.h"

#include "controls/CBitmap.h"
#include "controls/CButtonLabel.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <gtest/gtest.h>

namespace vesk::test
{
namespace
{
using vesk::client::CBitmap;
using vesk::client::CButtonLabel;

struct SButton
{
    int normal, pressed, focused;
    QString slug, label;
    CButtonLabel::Placement placement;
};

// The buttons as the artwork's table lists them.
std::vector<SButton> Buttons()
{
    QFile file(QStringLiteral(VESK_TEST_DATA_DIR "/../../../client/resources/src/buttons.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<SButton> buttons;
    QTextStream in(&file);
    while (!in.atEnd())
    {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        buttons.push_back(
            {f[1].toInt(), f[2].toInt(), f[3].toInt(), f[6], f.mid(7).join(' '),
             f[5] == QLatin1String("-") ? CButtonLabel::Centred : CButtonLabel::AfterGlyph});
    }
    return buttons;
}

// Mean difference per channel of two images of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return double(sum) / (3.0 * a.width() * a.height());
}

QImage OnWindowColour(QImage image)
{
    image.setDevicePixelRatio(1.0);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(QColor(0x66, 0x66, 0xCC));
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

TEST(ButtonLabel, TheEnglishButtonsLookAsTheirLabelledArtDidAtBothScales)
{
    CClientTestApp::Ensure();
    for (const SButton& button : Buttons())
    {
        const struct
        {
            const char* state;
            int id;
        } states[] = {
            {"normal", button.normal}, {"pressed", button.pressed}, {"focused", button.focused}};
        for (const auto& state : states)
        {
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.Load(state.id));
            CButtonLabel label;
            label.Set(button.label, button.placement);
            for (const int ratio : {1, 2})
            {
                SCOPED_TRACE(
                    (button.slug + ' ' + state.state + ' ' + QString::number(ratio)).toStdString());
                QImage drawn(bitmap.Size() * ratio, QImage::Format_ARGB32_Premultiplied);
                drawn.setDevicePixelRatio(ratio);
                drawn.fill(Qt::transparent);
                {
                    QPainter painter(&drawn);
                    bitmap.Draw(painter, QRect(QPoint(0, 0), bitmap.Size()));
                    label.Draw(painter, bitmap.Size().width(), state.id == button.pressed);
                }
                const QString file =
                    QStringLiteral(VESK_TEST_DATA_DIR "/labelled-buttons/button-%1-%2-%3%4.png")
                        .arg(state.id)
                        .arg(button.slug, QString::fromLatin1(state.state),
                             ratio == 2 ? QStringLiteral("@2x") : QString());
                const QImage before(file);
                ASSERT_FALSE(before.isNull()) << file.toStdString();
                // Anti-aliasing of the two text renderers differs a little;
                // a wrong font, size, weight or place costs several times
                // more (a 15 % narrower label: above 10).
                EXPECT_LT(MeanDifference(OnWindowColour(drawn), OnWindowColour(before)), 4.0);
            }
        }
    }
}

TEST(ButtonLabel, ALongLabelShrinksThenElidesAndNeverLeavesItsButton)
{
    CClientTestApp::Ensure();
    const struct
    {
        const char* text;
        CButtonLabel::Placement placement;
        int width;
        bool full; // drawn at the full size
        bool elided;
    } cases[] = {
        {"Reserve Flight", CButtonLabel::AfterGlyph, 142, true, false},
        {"Tell A Friend", CButtonLabel::Centred, 100, true, false},
        {"SMS-Benachrichtigungen", CButtonLabel::AfterGlyph, 142, false, false},
        {"Enregistrement en ligne", CButtonLabel::AfterGlyph, 142, false, false},
        {"Weiterempfehlen", CButtonLabel::Centred, 100, false, false},
        {"Recommander", CButtonLabel::Centred, 100, true, false},
        {"Ein sehr langer Text, der nie auf einen Knopf passt", CButtonLabel::Centred, 100, false,
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CButtonLabel label;
        label.Set(QString::fromUtf8(c.text), c.placement);
        const CButtonLabel::SFitted fitted = label.Fit(c.width, false);
        EXPECT_LE(fitted.width, fitted.available);
        EXPECT_GE(fitted.x, c.placement == CButtonLabel::AfterGlyph ? 29 : 6);
        EXPECT_LE(fitted.x + fitted.width, c.width - 6);
        EXPECT_EQ(fitted.font.pixelSize() == 11, c.full);
        EXPECT_GE(fitted.font.pixelSize(), 8);
        EXPECT_EQ(fitted.text != label.Text(), c.elided);
        // Pressed, the label moves down by one pixel, nothing else.
        EXPECT_EQ(label.Fit(c.width, true).baseline, fitted.baseline + 1);
    }
}
} // namespace
} // namespace vesk::test
