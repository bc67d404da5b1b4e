#include "CAccessibility.h"

#include "CHyperLinkBase.h"
#include "CStaticImage.h"

#include <QAccessible>
#include <QAccessibleWidget>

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
            static_cast<CHyperLinkBase*>(widget())->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Qt's accessibility cache takes ownership of what a factory returns.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* link = qobject_cast<CHyperLinkBase*>(object))
        return new CAccessibleLink(link);
    if (auto* image = qobject_cast<CStaticImage*>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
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
