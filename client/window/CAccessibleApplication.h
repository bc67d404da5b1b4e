#pragma once

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QObjectList>

namespace vesk::client
{

// A program as the accessibility bus sees it: the windows it lists (those
// on the screen, not every window the toolkit knows of), named by the
// program. The client and the browser helper each say which windows and
// where the focus is.
class CAccessibleApplication : public QAccessibleObject
{
public:
    CAccessibleApplication() : QAccessibleObject(qApp) {}

    QAccessibleInterface* parent() const override { return nullptr; }
    int childCount() const override { return static_cast<int>(Windows().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr ? static_cast<int>(Windows().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* child(int index) const override
    {
        const QObjectList windows = Windows();
        return index >= 0 && index < windows.size()
                   ? QAccessible::queryAccessibleInterface(windows.at(index))
                   : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QCoreApplication::applicationName();
        if (kind == QAccessible::Description)
            return QCoreApplication::applicationFilePath();
        return QString();
    }
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

protected:
    // The objects of the windows to list, in order.
    virtual QObjectList Windows() const = 0;
};

} // namespace vesk::client
