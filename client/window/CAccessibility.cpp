#include "window/CAccessibility.h"

#include "controls/CHyperLinkBase.h"
#include "controls/CStaticImage.h"
#include "window/CAccessibleApplication.h"
#include "window/CWindowBase.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWindow>

namespace vesk::client
{
namespace
{
class CAccessibleLink : public QAccessibleWidget
{
public:
    explicit CAccessibleLink(CHyperLinkBase* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<CHyperLinkBase*>(widget())
                ->animateClick(); // returns at once, as a button does
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The client's windows that are on the screen: the toolkit would also list
// windows that never show, such as the one the web view renders into
// offscreen.
class CClientApplication : public CAccessibleApplication
{
public:
    QAccessibleInterface* focusChild() const override
    {
        QWindow* window = QGuiApplication::focusWindow();
        return window != nullptr ? window->accessibleRoot() : nullptr;
    }

protected:
    QObjectList Windows() const override
    {
        QObjectList windows;
        for (QWindow* window : QGuiApplication::topLevelWindows())
        {
            if (!window->isVisible() || window->type() == Qt::Popup ||
                window->type() == Qt::Desktop)
                continue;
            QAccessibleInterface* root = window->accessibleRoot();
            if (root != nullptr && root->object() != nullptr)
                windows.append(root->object());
        }
        return windows;
    }
};

// Qt's accessibility cache takes ownership of what a factory returns.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (object != nullptr && object == qApp)
        return new CClientApplication;
    if (auto* link = qobject_cast<CHyperLinkBase*>(object))
        return new CAccessibleLink(link);
    if (auto* image = qobject_cast<CStaticImage*>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    if (auto* window = qobject_cast<CWindowBase*>(object); window != nullptr && window->isWindow())
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}
} // namespace

void CAccessibility::Install()
{
    static const bool installed = []
    {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace vesk::client
