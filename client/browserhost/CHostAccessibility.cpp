#include "CHostAccessibility.h"

#include "window/CAccessibleApplication.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QChildEvent>
#include <QPointer>
#include <QWidget>

namespace vesk::client
{
namespace
{
QPointer<QWidget>& HostWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The helper as the accessibility bus sees it: the window inside the
// client's, while it shows.
class CAccessibleHost : public CAccessibleApplication
{
public:
    QAccessibleInterface* focusChild() const override
    {
        QAccessibleInterface* window = child(0);
        return window != nullptr ? window->focusChild() : nullptr;
    }

protected:
    QObjectList Windows() const override
    {
        QWidget* window = HostWindow();
        if (window == nullptr || !window->isVisible())
            return {};
        return {window};
    }
};

// The window is a frame of its own to the bus: a child window of another
// process's window has no parent there.
class CAccessibleHostWindow : public QAccessibleWidget
{
public:
    explicit CAccessibleHostWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window)
    {
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(qApp);
    }
};

// Gives the view's name to each widget that the view makes.
class CViewNamer : public QObject
{
public:
    CViewNamer(QWidget* view, const QString& name) : QObject(view), m_name(name)
    {
        view->setAccessibleName(name);
        for (QWidget* child : view->findChildren<QWidget*>())
            child->setAccessibleName(name);
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished)
        {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                static_cast<QWidget*>(child)->setAccessibleName(m_name);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_name;
};

// Qt's accessibility cache takes ownership of what a factory returns.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (object != nullptr && object == qApp)
        return new CAccessibleHost;
    if (object != nullptr && object == HostWindow())
        return new CAccessibleHostWindow(HostWindow());
    return nullptr;
}
} // namespace

void CHostAccessibility::SetWindow(QWidget* window)
{
    HostWindow() = window;
}

void CHostAccessibility::NameView(QWidget* view, const QString& name)
{
    new CViewNamer(view, name); // owned by the view
}

void CHostAccessibility::Install()
{
    static const bool installed = []
    {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace vesk::client
