#include "controls/CText.h"

namespace vesk::client
{

CText::CText(QWidget* parent) : QLabel(parent)
{
    QFont textFont(QStringLiteral("MS Sans Serif"));
    textFont.setPixelSize(11);
    setFont(textFont);
    setWordWrap(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

} // namespace vesk::client
