#pragma once

#include <QAbstractButton>

namespace vesk::client
{

// Common part of the links: the hand cursor while the pointer is over the
// link, the arrow otherwise; reached with Tab, pressed with Space or Return.
class CHyperLinkBase : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CHyperLinkBase(QWidget* parent = nullptr);

    bool IsHovering() const { return m_hovering; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_hovering = false;
};

} // namespace vesk::client
