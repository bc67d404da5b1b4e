#pragma once

#include "CBitmap.h"

#include <QWidget>

namespace vesk::client
{

// A static control that shows one bitmap.
class CStaticImage : public QWidget
{
    Q_OBJECT
public:
    explicit CStaticImage(QWidget* parent = nullptr);

    // False when the bitmap does not exist.
    bool LoadBitmap(int id);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CBitmap m_image;
};

} // namespace vesk::client
