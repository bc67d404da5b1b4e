#include "CApplication.h"

#include "VeskUserVersion.h"
#include "desktop/CCommandLine.h"
#include "desktop/CDisplayCheck.h"
#include "desktop/CPlatformOptions.h"
#include "desktop/CSingleInstanceGuard.h"
#include "page/CBrowserProcess.h"
#include "system/CPollPolicy.h"
#include "text/CClientStrings.h"
#include "text/CTranslation.h"
#include "window/CAccessibility.h"
#include "window/CMainWindow.h"

#include <QFile>
#include <QMessageBox>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace vesk::client
{
namespace
{
// The write end of the pipe that turns SIGTERM and SIGINT into an event.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}
} // namespace

int CApplication::Run(int& argc, char** argv, vesk::common::EngineAccessor engine)
{
    // The options first: help, version and a wrong option need no display.
    CCommandLine commandLine;
    switch (commandLine.Parse(argc, argv))
    {
    case CCommandLine::Done:
        return 0;
    case CCommandLine::UsageError:
        return 2;
    case CCommandLine::Run:
        break;
    }
    // The web engine runs in the browser helper process, never in this one.
    CPlatformOptions::Capture(argc, argv);
    CBrowserProcess::PreferX11();
    const QString startupId = CSingleInstanceGuard::LauncherStartupId();
    if (const QString problem = CDisplayCheck::Problem(); !problem.isEmpty())
    {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    CApplication application(argc, argv, engine);
    application.SetStartupId(startupId);
    // Translators belong to one application object: installed again here.
    CTranslation::Install(commandLine.Language(),
                          QString::fromStdString(vesk::common::IClientSettings::ProgramFolder()));
    application.SetStartHidden(commandLine.StartHidden());
    if (!application.InitInstance())
        return 0;
    const int rc = application.exec();
    application.ExitInstance();
    return rc;
}

CApplication::CApplication(int& argc, char** argv, vesk::common::EngineAccessor engine)
    : QApplication(argc, argv), m_engine(engine)
{
    setApplicationName(QStringLiteral("Vesk"));
    setApplicationVersion(QStringLiteral(VESK_USER_VERSION));
    // No application display name: the window system would append it to
    // every title, and the main window's title already starts with it.
    setOrganizationName(QStringLiteral("Larkmoor Zerazori"));
    setDesktopFileName(QStringLiteral("vesk"));
    setQuitOnLastWindowClosed(false);
    CAccessibility::Install();
}

CApplication::~CApplication() = default;

bool CApplication::InitInstance()
{
    m_instanceGuard = std::make_unique<CSingleInstanceGuard>();
    if (m_instanceGuard->Acquire(m_startupId) != CSingleInstanceGuard::First)
        return false;
    if (!LoadConfiguration())
    {
        QMessageBox::critical(nullptr, CClientStrings::Get(CClientStrings::Title),
                              tr("Unrecoverable error: Unable to load VESK! configuration files."));
        return false;
    }
    RemoveLeftOverUpdater();
    m_mainWindow = std::make_unique<CMainWindow>(m_engine);
    m_mainWindow->SetStartHidden(m_startHidden);
    connect(m_instanceGuard.get(), &CSingleInstanceGuard::ActivationRequested, m_mainWindow.get(),
            &CMainWindow::ActivateFromOtherInstance);
    connect(this, &QGuiApplication::commitDataRequest, this, &CApplication::OnSessionEnd);
    WatchTerminationSignals();
    m_pollPolicy = std::make_unique<CPollPolicy>(m_engine);
    m_mainWindow->OnInitDialog();
    return true;
}

int CApplication::ExitInstance()
{
    m_pollPolicy.reset();
    m_mainWindow.reset();
    m_instanceGuard.reset();
    return 0;
}

bool CApplication::LoadConfiguration()
{
    try
    {
        return m_engine().Settings().IsValid();
    }
    catch (...)
    {
        return false;
    }
}

void CApplication::RemoveLeftOverUpdater()
{
    const std::string data = m_engine().Settings().GetDataPath();
    QFile::remove(QString::fromStdString(data) + QStringLiteral("/Updates/Updater.exe"));
}

void CApplication::WatchTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    m_signalNotifier = std::make_unique<QSocketNotifier>(g_signalPipe[1], QSocketNotifier::Read);
    connect(m_signalNotifier.get(), &QSocketNotifier::activated, this,
            &CApplication::OnTerminationSignal);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void CApplication::OnTerminationSignal()
{
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(g_signalPipe[1], &byte, 1);
    // Ending by signal (logout, service manager) is an orderly exit.
    if (m_mainWindow && !m_mainWindow->IsShutDown())
        m_mainWindow->ShutdownVesk(false);
}

void CApplication::OnSessionEnd()
{
    // The session manager asks before the session ends: consent, and shut
    // the engine down now, since the process may be ended without a quit.
    if (m_mainWindow && !m_mainWindow->IsShutDown())
        m_mainWindow->ShutdownVesk(true);
}

} // namespace vesk::client
