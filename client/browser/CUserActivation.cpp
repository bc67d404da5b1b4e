#include "CUserActivation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vesk::client
{

CUserActivation::CUserActivation()
{
    qApp->installEventFilter(this);
}

CUserActivation::~CUserActivation()
{
    qApp->removeEventFilter(this);
}

void CUserActivation::Watch(QWidget* view)
{
    m_view = view;
}

bool CUserActivation::IsRecent() const
{
    return m_since.isValid() && m_since.elapsed() <= WindowMs;
}

bool CUserActivation::Consume()
{
    const bool recent = IsRecent();
    m_since.invalidate();
    return recent;
}

bool CUserActivation::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyPress) && event->spontaneous() &&
        m_view != nullptr && watched->isWidgetType())
    {
        auto* widget = static_cast<QWidget*>(watched);
        const bool inView = widget == m_view || m_view->isAncestorOf(widget);
        bool activates = type == QEvent::MouseButtonRelease;
        if (type == QEvent::KeyPress)
        {
            const int key = static_cast<QKeyEvent*>(event)->key();
            activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        if (inView && activates)
            m_since.start();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vesk::client
