#pragma once

#include <QLabel>

namespace vesk::client
{

// Static text in white, wrapped to the control's width.
class CText : public QLabel
{
    Q_OBJECT
public:
    explicit CText(QWidget* parent = nullptr);
};

} // namespace vesk::client
