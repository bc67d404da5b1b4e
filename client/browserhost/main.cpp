// The browser helper: the web view of the client's window, in a process of
// its own that the client starts and ends. Started by the client only:
//   VeskBrowserHost --channel <inherited socket> --module <browser module>
#include "CBrowserHost.h"
#include "CHostAccessibility.h"

#include <QApplication>
#include <QPluginLoader>
#include <QStringList>
#include <cstdio>
#include <unistd.h>

namespace
{
QString Option(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}
} // namespace

int main(int argc, char** argv)
{
    // The pages are small and still: the scene graph's software renderer
    // and the engine's software compositing draw them with far less memory
    // than OpenGL does through the driver (whose shader compiler alone maps
    // some 45 MiB), unless the user chose a backend. Without an OpenGL
    // integration the shared context that the web engine asks for is not
    // made, and it draws all the same.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
    {
        qputenv("QT_QUICK_BACKEND", "software");
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vesk::client::CHostAccessibility::Install();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QCoreApplication::arguments();
    bool ok = false;
    const int channel = Option(arguments, QStringLiteral("--channel")).toInt(&ok);
    const QString module = Option(arguments, QStringLiteral("--module"));
    if (!ok || module.isEmpty())
    {
        std::fputs("VeskBrowserHost is started by Vesk only\n", stderr);
        return 2;
    }
    QPluginLoader loader(module);
    auto* factory = qobject_cast<vesk::client::IHeadlineBrowserFactory*>(loader.instance());
    if (factory == nullptr)
    {
        std::fprintf(stderr, "VeskBrowserHost: could not load the browser module %s: %s\n",
                     qPrintable(module), qPrintable(loader.errorString()));
        return 3;
    }
    vesk::client::CBrowserHost host(*factory);
    // The client closed the channel or is gone: nothing here is kept (the
    // profile is off the record), and the web engine's orderly shutdown
    // takes seconds; the renderers end when this process does.
    QObject::connect(&host, &vesk::client::CBrowserHost::Closed, [] { ::_exit(0); });
    if (!host.Open(channel))
    {
        std::fputs("VeskBrowserHost: no channel to the client\n", stderr);
        return 2;
    }
    return application.exec();
}
