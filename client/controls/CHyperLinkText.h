#pragma once

#include "controls/CHyperLinkBase.h"

#include <QColor>

namespace vesk::client
{

// A text link in a given colour, optionally underlined, as large as its
// text plus one pixel on every side.
class CHyperLinkText : public CHyperLinkBase
{
    Q_OBJECT
public:
    explicit CHyperLinkText(QWidget* parent = nullptr);

    void SetLink(const QString& text, const QColor& colour, bool underline);
    QColor Colour() const { return m_colour; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::white;
};

} // namespace vesk::client
