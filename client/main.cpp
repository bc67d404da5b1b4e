#include "CApplication.h"
#include "CBrowserProcess.h"

int main(int argc, char** argv)
{
    // The web engine runs in the browser helper process (VeskBrowserHost),
    // never in this one.
    vesk::client::CBrowserProcess::PreferX11();
    vesk::client::CApplication application(argc, argv);
    if (!application.InitInstance())
        return 0;
    const int rc = application.exec();
    application.ExitInstance();
    return rc;
}
