#include "CBrowserModule.h"

#include "IHeadlineBrowser.h"
#include "diagnostics/CVeskLogger.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPluginLoader>

// QtGui's setter of the global share context (exported, not declared in a
// public header). QGuiApplication creates that context at start when
// Qt::AA_ShareOpenGLContexts is set by then; doing it here instead keeps the
// OpenGL driver out of a client that never shows its window.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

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

bool CBrowserModule::PrepareGraphics()
{
    // The pages are small and still: the scene graph's software renderer
    // draws them with less memory than OpenGL does through the driver,
    // unless the user chose a backend.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // The web engine still expects the shared context, with any backend.
    if (QOpenGLContext::globalShareContext() != nullptr)
        return true;
    // Owned by the application, which deletes it after the views are gone
    // and before the platform's windowing is shut down.
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
    {
        delete context;
        vesk::common::CVeskLogger log("CBrowserModule::PrepareGraphics",
                                      vesk::common::SeverityWarning);
        log.LogEvent("Could not create the shared OpenGL context: the headlines are not shown");
        return false;
    }
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
    // The views' contexts share with it only while the attribute is set.
    // Qt warns that the attribute belongs before the application exists,
    // which is about the context that the application would have made; the
    // context is here, so that one warning is dropped.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
    return true;
}

IHeadlineBrowserFactory* CBrowserModule::Factory()
{
    QPluginLoader& loader = Loader();
    if (loader.fileName().isEmpty())
    {
        static const bool graphics = PrepareGraphics();
        if (!graphics)
            return nullptr;
        loader.setFileName(FileName());
    }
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
