// The browser helper: the web view of the client's window, in a process of
// its own that the client starts when its window shows and ends a while
// after it hides, so that the web engine is linked here and never mapped
// by the client. Its window is embedded in the client's through X11.
// Started by the client only:
//   VeskBrowserHost --channel <inherited socket>
#include "CBrowserHost.h"
#include "CHostAccessibility.h"
#include "CWebEngineBrowser.h"

#include <QApplication>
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
    vesk::client::CWebEngineBrowser::PrepareProcess();
    vesk::client::CHostAccessibility::Install();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QCoreApplication::arguments();
    bool ok = false;
    const int channel = Option(arguments, QStringLiteral("--channel")).toInt(&ok);
    if (!ok)
    {
        std::fputs("VeskBrowserHost is started by Vesk only\n", stderr);
        return 2;
    }
    vesk::client::CBrowserHost host;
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
