#include "CBrowserModule.h"

#include "IHeadlineBrowser.h"
#include "diagnostics/CVeskLogger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace vesk::client
{
namespace
{
QPluginLoader& Loader()
{
    static QPluginLoader loader;
    return loader;
}
} // namespace

QString CBrowserModule::FileName()
{
    const QString configured = qEnvironmentVariable("VESK_BROWSER_MODULE");
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libVeskBrowser.so");
}

bool CBrowserModule::IsAvailable()
{
    return QFileInfo(FileName()).isFile();
}

bool CBrowserModule::IsLoaded()
{
    return Loader().isLoaded();
}

IHeadlineBrowserFactory* CBrowserModule::Factory()
{
    QPluginLoader& loader = Loader();
    if (loader.fileName().isEmpty())
        loader.setFileName(FileName());
    auto* factory = qobject_cast<IHeadlineBrowserFactory*>(loader.instance());
    if (factory == nullptr)
    {
        vesk::common::CVeskLogger log("CBrowserModule::Factory");
        log.LogEvent("Could not load the headline browser module %s: %s",
                     qPrintable(loader.fileName()), qPrintable(loader.errorString()));
    }
    return factory;
}

} // namespace vesk::client
