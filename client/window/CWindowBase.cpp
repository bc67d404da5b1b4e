#include "window/CWindowBase.h"

#include "window/CAccessibility.h"
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace vesk::client
{

CWindowBase::CWindowBase(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // Before any control exists, so that each gets its own interface.
    CAccessibility::Install();
    m_background.Load(520);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CWindowBase::UsesBackgroundBitmap() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int depth = screen != nullptr ? screen->depth() : 32;
    return UsesBitmapForDepth(depth) && !m_background.IsNull();
}

void CWindowBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (UsesBackgroundBitmap())
        m_background.Draw(painter, rect());
    else
        painter.fillRect(rect(), BackgroundColour());
}

} // namespace vesk::client
