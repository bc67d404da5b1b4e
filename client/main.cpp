#include "CApplication.h"

int main(int argc, char** argv)
{
    // The web engine, loaded later from the browser module, shares its
    // OpenGL contexts with the program's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vesk::client::CApplication application(argc, argv);
    if (!application.InitInstance())
        return 0;
    const int rc = application.exec();
    application.ExitInstance();
    return rc;
}
