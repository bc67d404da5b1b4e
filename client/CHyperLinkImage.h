#pragma once

#include "CHyperLinkBase.h"

#include "CBitmap.h"

namespace vesk::client
{

// An image that works as a link; a focus ring marks it when focused.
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
    CBitmap m_image;
};

} // namespace vesk::client
