#pragma once

#include <QObject>

class QDialog;

namespace vesk::client
{

// Two desktop keyboard conventions for every window of the program, as an
// event filter on the application: Shift+F10 asks the focused widget for
// its context menu as the Menu key does, and a dialog that shows takes the
// keyboard (so Escape closes it) even when the focus was last in the
// browser helper's window, whose focus change the program never saw and
// whose later time stamp would make the X server ignore Qt's own request.
class CKeyboardConventions : public QObject
{
    Q_OBJECT
public:
    explicit CKeyboardConventions(QObject* parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool OpenContextMenu();
    void TakeKeyboardWhenExposed(QDialog& dialog);
};

} // namespace vesk::client
