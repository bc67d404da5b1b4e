#include "CClientTestApp.h"

#include "support/CTestEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <filesystem>
#include <memory>

namespace vesk::test
{

QString CClientTestApp::TracePath()
{
    return QString::fromStdString(CTestEnvironment::Root()) + QStringLiteral("/client-trace.txt");
}

void CClientTestApp::Ensure()
{
    static QApplication* app = nullptr;
    if (app != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VESK_CLIENT_TRACE", TracePath().toUtf8());
    // No browser helper runs in these tests: the helper program is an empty
    // file, which showing a window cannot start.
    const std::string dummy = CTestEnvironment::Root() + "/no-browser-host";
    CTestEnvironment::WriteFile(dummy, "");
    qputenv("VESK_BROWSER_HOST", QByteArray::fromStdString(dummy));
    // Web links go to a stand-in opener that only notes its argument.
    const std::string bin = CTestEnvironment::Root() + "/bin";
    std::filesystem::create_directories(bin);
    CTestEnvironment::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" +
                                                       CTestEnvironment::Root() +
                                                       "/opened.txt\"\n");
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    qputenv("PATH", QByteArray::fromStdString(bin + ":" + qgetenv("PATH").toStdString()));
    static int argc = 1;
    static char name[] = "client_unit_tests";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt's own globals go at exit too, in an
    // order that does not suit a QApplication destroyed among them.
    app = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

void CClientTestApp::ProcessEvents()
{
    for (int i = 0; i < 5; ++i)
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool CClientTestApp::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;)
    {
        ProcessEvents();
        if (done())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(10);
    }
}

QString CClientTestApp::Trace()
{
    QFile file(TracePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace vesk::test
