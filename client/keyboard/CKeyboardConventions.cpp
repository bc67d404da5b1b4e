#include "keyboard/CKeyboardConventions.h"

#include "keyboard/CKeyboardFocus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace vesk::client
{
namespace
{
// Gives the dialog the keyboard once its window is on the screen, then
// goes: the X server refuses the focus for a window not yet viewable.
class CExposeWatcher : public QObject
{
public:
    CExposeWatcher(QDialog& dialog, QWindow& window) : QObject(&window), m_dialog(&dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
        {
            if (m_dialog != nullptr && m_dialog->isVisible())
                CKeyboardFocus::Give(m_dialog);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
};
} // namespace

bool CKeyboardConventions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier &&
            !key->isAutoRepeat() && watched == QApplication::focusWidget())
            return OpenContextMenu();
    }
    else if (event->type() == QEvent::Show)
    {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isWindow())
            TakeKeyboardWhenExposed(*dialog);
    }
    return QObject::eventFilter(watched, event);
}

bool CKeyboardConventions::OpenContextMenu()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return false;
    // What the Menu key sends: a keyboard request at the pointer, which
    // travels up from the focused widget to the one that has a menu.
    const QPoint global = QCursor::pos();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, focus->mapFromGlobal(global), global);
    QApplication::sendEvent(focus, &request);
    return true;
}

void CKeyboardConventions::TakeKeyboardWhenExposed(QDialog& dialog)
{
    QWindow* window = dialog.windowHandle();
    if (window == nullptr)
        return;
    window->installEventFilter(new CExposeWatcher(dialog, *window));
}

} // namespace vesk::client
