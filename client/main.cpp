#include "CApplication.h"

int main(int argc, char** argv)
{
    // No Qt::AA_ShareOpenGLContexts here: the browser module sets up the
    // shared OpenGL context when the window is first shown (CBrowserModule).
    vesk::client::CApplication application(argc, argv);
    if (!application.InitInstance())
        return 0;
    const int rc = application.exec();
    application.ExitInstance();
    return rc;
}
