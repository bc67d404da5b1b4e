#pragma once

#include "CHyperLinkBase.h"

#include <QPixmap>

namespace vesk::client
{

// An image that works as a link.
class CHyperLinkImage : public CHyperLinkBase
{
    Q_OBJECT
public:
    explicit CHyperLinkImage(QWidget* parent = nullptr);

    // False when the bitmap does not exist.
    bool LoadBitmap(int id);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
};

} // namespace vesk::client
