#pragma once

#include "controls/CImageControl.h"

#include <QWidget>

namespace vesk::client
{

// A static control that shows one bitmap.
class CStaticImage : public CImageControl<QWidget>
{
    Q_OBJECT
public:
    explicit CStaticImage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vesk::client
