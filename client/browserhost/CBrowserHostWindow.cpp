#include "CBrowserHostWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QTimer>
#include <xcb/xcb.h>

namespace vesk::client
{

CBrowserHostWindow::CBrowserHostWindow(WId container, const QSize& size)
    : QWidget(nullptr, Qt::FramelessWindowHint), m_before(new QWidget(this)),
      m_after(new QWidget(this))
{
    setObjectName(QStringLiteral("browserHostWindow"));
    for (QWidget* stop : {m_before, m_after})
    {
        stop->setFocusPolicy(Qt::TabFocus);
        stop->setGeometry(0, 0, 1, 1);
        stop->installEventFilter(this);
    }
    setTabOrder(m_before, m_after);
    resize(size);
    winId();
    // On X11 the window becomes a child of the client's control window.
    m_container.reset(QWindow::fromWinId(container));
    if (m_container)
        windowHandle()->setParent(m_container.get());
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
    view->lower();
    m_before->lower();
    m_after->lower();
    setTabOrder(m_before, view);
    setTabOrder(view, m_after);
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
    m_pendingReason = where == "first"  ? Qt::TabFocusReason
                      : where == "last" ? Qt::BacktabFocusReason
                                        : Qt::OtherFocusReason;
    m_focusPending = true;
    if (isActiveWindow())
    {
        ApplyFocus();
        return;
    }
    // Noted without a focus event while the window is inactive; the view
    // gets its own once the window has the keyboard.
    m_before->setFocus(Qt::OtherFocusReason);
    TakeKeyboard();
}

void CBrowserHostWindow::ApplyFocus()
{
    if (!m_focusPending || m_view == nullptr)
        return;
    m_focusPending = false;
    if (m_pendingReason == Qt::OtherFocusReason)
    {
        QWidget* current = focusWidget();
        if (current == nullptr || current == m_before || current == m_after)
            m_view->setFocus(Qt::OtherFocusReason);
        return;
    }
    // From a focus stop, so that the view gets a focus-in with the reason
    // and moves to the page's first or last element.
    m_before->setFocus(Qt::OtherFocusReason);
    m_view->setFocus(m_pendingReason);
}

void CBrowserHostWindow::TakeKeyboard()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || m_container == nullptr)
    {
        activateWindow();
        return;
    }
    xcb_connection_t* connection = x11->connection();
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

bool CBrowserHostWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &CBrowserHostWindow::ApplyFocus);
    return QWidget::event(event);
}

bool CBrowserHostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_before || watched == m_after))
    {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            Q_EMIT FocusLeft(watched == m_after);
    }
    else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
             isAncestorOf(static_cast<QWidget*>(watched)) && !isActiveWindow())
    {
        TakeKeyboard();
        Q_EMIT FocusTaken();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesk::client
