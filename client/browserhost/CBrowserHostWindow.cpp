#include "CBrowserHostWindow.h"

#include "keyboard/CKeyboardFocus.h"

#include <QApplication>
#include <QTimer>
#include <utility>

namespace vesk::client
{

CBrowserHostWindow::CBrowserHostWindow(WId container, const QSize& size)
    : QWidget(nullptr, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("browserHostWindow"));
    resize(size);
    winId();
    // On X11 the window becomes a child of the client's control window.
    m_container.reset(QWindow::fromWinId(container));
    if (m_container)
        windowHandle()->setParent(m_container.get());
    CKeyboardFocus::TakeKeys(this, false);
    qApp->installEventFilter(this);
}

CBrowserHostWindow::~CBrowserHostWindow()
{
    qApp->removeEventFilter(this);
}

void CBrowserHostWindow::SetView(QWidget* view)
{
    m_view = view;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

void CBrowserHostWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_view != nullptr)
        m_view->setGeometry(rect());
}

void CBrowserHostWindow::Focus(const QByteArray& where)
{
    m_pendingFocus = where;
    // Always: the window may be losing the keyboard right now without
    // having heard of it (Qt reports that a while after the X event).
    TakeKeyboard();
    // Qt may count the window as active already without the keyboard;
    // otherwise the focus is applied once it is.
    if (isActiveWindow())
        QTimer::singleShot(0, this, &CBrowserHostWindow::ApplyFocus);
}

void CBrowserHostWindow::ApplyFocus()
{
    if (m_pendingFocus.isEmpty() || m_view == nullptr)
        return;
    const QByteArray where = std::exchange(m_pendingFocus, QByteArray());
    m_view->setFocus(Qt::OtherFocusReason);
    if (where == "first" || where == "last")
        Q_EMIT ElementFocusWanted(where == "first");
}

void CBrowserHostWindow::TakeKeyboard()
{
    // Inside the client's window this activates the window for the toolkit
    // only: the client keeps the X focus and sends the keys on (XEmbed), so
    // that no window manager has a focus change to undo.
    activateWindow();
}

void CBrowserHostWindow::ReleaseKeyboard()
{
    if (m_container == nullptr)
        return;
    CKeyboardFocus::TakeKeys(this, false);
}

bool CBrowserHostWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &CBrowserHostWindow::ApplyFocus);
    else if (event->type() == QEvent::WindowDeactivate)
        ReleaseKeyboard();
    return QWidget::event(event);
}

bool CBrowserHostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        isAncestorOf(static_cast<QWidget*>(watched)))
    {
        TakeKeyboard();
        Q_EMIT FocusTaken();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesk::client
