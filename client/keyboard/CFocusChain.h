#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace vesk::client
{

// The keyboard order of a window's controls, in the order they are seen:
// Tab and Shift+Tab move along it and wrap around. A stop may be a
// container, such as the stand-in for the web view: Tab enters it at its
// first focusable descendant, and the container hands focus back (at the
// end of its page) through the window's focusNextPrevChild. Each focus
// change is traced as "focus <name> <x> <y> <width> <height>" (the stop's
// object name and place in the window) for the GUI tests.
class CFocusChain : public QObject
{
    Q_OBJECT
public:
    explicit CFocusChain(QWidget& window);

    void SetStops(std::vector<QWidget*> stops);
    // Moves to the next or previous stop from the one holding focus; false
    // when focus is outside the chain.
    bool Move(bool next);
    // The stop that holds focus (the container for a focused descendant),
    // or -1.
    int CurrentStop() const;
    static QString StopName(const QWidget& stop);

private:
    void OnFocusChanged(QWidget* now);
    static QWidget* Target(QWidget& stop);

    QWidget& m_window;
    std::vector<QPointer<QWidget>> m_stops;
    int m_traced = -1;
};

} // namespace vesk::client
