#include "CBrowserModule.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vesk::client
{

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

} // namespace vesk::client
