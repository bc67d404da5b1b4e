#include "window/CEngineCallbacks.h"

#include "diagnostics/CVeskLogger.h"
#include "window/CMainWindow.h"

#include <QCoreApplication>

namespace vesk::client
{

CEngineCallbacks::CEngineCallbacks(CMainWindow& window) : m_window(&window) {}

void CEngineCallbacks::Detach()
{
    std::lock_guard lock(m_mutex);
    m_window = nullptr;
}

template <typename Call> void CEngineCallbacks::Post(const char* callbackName, Call call)
{
    bool posted = false;
    {
        // Held while the call is queued, so that the window cannot begin
        // to go in between; a call queued before that is dropped with the
        // window's other pending events.
        std::lock_guard lock(m_mutex);
        CMainWindow* window = m_window;
        if (window == nullptr)
            return;
        posted = QCoreApplication::instance() != nullptr &&
                 QMetaObject::invokeMethod(
                     window, [window, call] { call(*window); }, Qt::QueuedConnection);
    }
    if (!posted)
        vesk::common::CVeskLogger(callbackName).LogEvent("Call to PostMessage() failed");
}

void CEngineCallbacks::Post(const char* callbackName, CStateTable::State state)
{
    Post(callbackName, [state](CMainWindow& window) { window.OnState(state); });
}

void CEngineCallbacks::AsyncOnHeadlineChange(bool newHeadlines)
{
    Post("CMainWindow::AsyncOnHeadlineChange",
         [newHeadlines](CMainWindow& window) { window.OnHeadlineChange(newHeadlines); });
}

void CEngineCallbacks::AsyncSetNormalState()
{
    Post("CMainWindow::AsyncSetNormalState", CStateTable::Normal);
}

void CEngineCallbacks::AsyncSetNewMessageState()
{
    Post("CMainWindow::AsyncSetNewMessageState", CStateTable::NewMessage);
}

void CEngineCallbacks::AsyncSetHeadlineErrorState()
{
    Post("CMainWindow::AsyncSetHeadlineErrorState", CStateTable::HeadlineError);
}

void CEngineCallbacks::AsyncSetCommErrorState()
{
    Post("CMainWindow::AsyncSetCommErrorState", CStateTable::CommError);
}

void CEngineCallbacks::AsyncSetUpdateReady()
{
    // An update being ready changes nothing on screen.
}

void CEngineCallbacks::AsyncNotRegistered()
{
    Post("CMainWindow::AsyncNotRegistered", CStateTable::NotRegistered);
}

void CEngineCallbacks::AsyncRequestRegisterForm()
{
    Post("CMainWindow::AsyncRequestRegisterForm", CStateTable::RequestRegisterForm);
}

void CEngineCallbacks::AsyncRegisterFormReady()
{
    Post("CMainWindow::AsyncRegisterFormReady", CStateTable::RegisterFormReady);
}

void CEngineCallbacks::AsyncRegisterFormSent()
{
    Post("CMainWindow::AsyncRegisterFormSent", CStateTable::RegisterFormSent);
}

void CEngineCallbacks::AsyncRegisterSucceed()
{
    Post("CMainWindow::AsyncRegisterSucceed", CStateTable::RegisterSucceed);
}

void CEngineCallbacks::AsyncRegisterFail()
{
    Post("CMainWindow::AsyncRegisterFail", CStateTable::RegisterFail);
}

void CEngineCallbacks::AsyncRequestRegisterFormCommError()
{
    Post("CMainWindow::AsyncRequestRegisterFormCommError",
         CStateTable::RequestRegisterFormCommError);
}

void CEngineCallbacks::AsyncConfirmInstallCommError()
{
    Post("CMainWindow::AsyncConfirmInstallCommError", CStateTable::InstallConfirmCommError);
}

} // namespace vesk::client
