#pragma once

#include "IHeadlineBrowser.h"

#include <QObject>

namespace vesk::client
{

// The plugin object of the browser module.
class CWebEngineBrowserFactory : public QObject, public IHeadlineBrowserFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VESK_HEADLINE_BROWSER_FACTORY_IID)
    Q_INTERFACES(vesk::client::IHeadlineBrowserFactory)
public:
    std::unique_ptr<IHeadlineBrowser> Create(QWidget* parent, IHeadlineBrowserHost& host,
                                             const CHeadlineBrowserSettings& settings) override;
};

} // namespace vesk::client
