#pragma once

#include "engine/IEngine.h"

#include <QApplication>

#include <memory>

class QSocketNotifier;

namespace vesk::client
{

class CMainWindow;
class CPollPolicy;
class CSingleInstanceGuard;

// The program: one client per user, the configuration checked, a left-over
// updater removed, and the main window created, which starts the engine.
class CApplication : public QApplication
{
    Q_OBJECT
public:
    // The program's main with the engine it drives.
    static int Run(int& argc, char** argv, vesk::common::EngineAccessor engine);

    CApplication(int& argc, char** argv, vesk::common::EngineAccessor engine);
    ~CApplication() override;

    // False when the program has to end at once.
    bool InitInstance();
    int ExitInstance();

    CMainWindow* MainWindow() const { return m_mainWindow.get(); }
    // The session start (--hidden): the window stays in the tray.
    void SetStartHidden(bool hidden) { m_startHidden = hidden; }
    // The launcher's startup id, handed to a client that runs already.
    void SetStartupId(const QString& id) { m_startupId = id; }

private:
    bool LoadConfiguration();
    void RemoveLeftOverUpdater();
    void WatchTerminationSignals();
    void OnTerminationSignal();
    void OnSessionEnd();

    vesk::common::EngineAccessor m_engine;
    std::unique_ptr<CSingleInstanceGuard> m_instanceGuard;
    std::unique_ptr<CMainWindow> m_mainWindow;
    // Tells the engine of the system's sleep and network.
    std::unique_ptr<CPollPolicy> m_pollPolicy;
    std::unique_ptr<QSocketNotifier> m_signalNotifier;
    bool m_startHidden = false;
    QString m_startupId;
};

} // namespace vesk::client
