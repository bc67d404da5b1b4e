#pragma once

#include "controls/CHyperLinkBase.h"

#include "controls/CImageControl.h"

namespace vesk::client
{

// An image that works as a link; a focus ring marks it when focused.
class CHyperLinkImage : public CImageControl<CHyperLinkBase>
{
    Q_OBJECT
public:
    explicit CHyperLinkImage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vesk::client
