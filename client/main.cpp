#include "CApplication.h"
#include "CCommandLine.h"

int main(int argc, char** argv)
{
    // The options first: help, version and a wrong option need no display.
    vesk::client::CCommandLine commandLine;
    switch (commandLine.Parse(argc, argv))
    {
    case vesk::client::CCommandLine::Done:
        return 0;
    case vesk::client::CCommandLine::UsageError:
        return 2;
    case vesk::client::CCommandLine::Run:
        break;
    }
    // No Qt::AA_ShareOpenGLContexts here: the browser module sets up the
    // shared OpenGL context when the window is first shown (CBrowserModule).
    vesk::client::CApplication application(argc, argv);
    application.SetStartHidden(commandLine.StartHidden());
    if (!application.InitInstance())
        return 0;
    const int rc = application.exec();
    application.ExitInstance();
    return rc;
}
