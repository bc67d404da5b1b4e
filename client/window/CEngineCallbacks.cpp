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

void CEngineCallbacks::Post(const char* callbackName, void (CMainWindow::*handler)())
{
    Post(callbackName, [handler](CMainWindow& window) { (window.*handler)(); });
}

void CEngineCallbacks::AsyncOnHeadlineChange(bool newHeadlines)
{
    Post("CMainWindow::AsyncOnHeadlineChange",
         [newHeadlines](CMainWindow& window) { window.OnHeadlineChange(newHeadlines); });
}

void CEngineCallbacks::AsyncSetNormalState()
{
    Post("CMainWindow::AsyncSetNormalState", &CMainWindow::OnSetNormalState);
}

void CEngineCallbacks::AsyncSetNewMessageState()
{
    Post("CMainWindow::AsyncSetNewMessageState", &CMainWindow::OnSetNewMessageState);
}

void CEngineCallbacks::AsyncSetHeadlineErrorState()
{
    Post("CMainWindow::AsyncSetHeadlineErrorState", &CMainWindow::OnSetHeadlineErrorState);
}

void CEngineCallbacks::AsyncSetCommErrorState()
{
    Post("CMainWindow::AsyncSetCommErrorState", &CMainWindow::OnSetCommErrorState);
}

void CEngineCallbacks::AsyncSetUpdateReady()
{
    // An update being ready changes nothing on screen.
}

void CEngineCallbacks::AsyncNotRegistered()
{
    Post("CMainWindow::AsyncNotRegistered", &CMainWindow::OnSetVeskNotRegistered);
}

void CEngineCallbacks::AsyncRequestRegisterForm()
{
    Post("CMainWindow::AsyncRequestRegisterForm", &CMainWindow::OnSetRequestRegisterForm);
}

void CEngineCallbacks::AsyncRegisterFormReady()
{
    Post("CMainWindow::AsyncRegisterFormReady", &CMainWindow::OnSetRegisterFormReady);
}

void CEngineCallbacks::AsyncRegisterFormSent()
{
    Post("CMainWindow::AsyncRegisterFormSent", &CMainWindow::OnSetRegisterFormSent);
}

void CEngineCallbacks::AsyncRegisterSucceed()
{
    Post("CMainWindow::AsyncRegisterSucceed", &CMainWindow::OnSetRegisterSucceed);
}

void CEngineCallbacks::AsyncRegisterFail()
{
    Post("CMainWindow::AsyncRegisterFail", &CMainWindow::OnSetRegisterFail);
}

void CEngineCallbacks::AsyncRequestRegisterFormCommError()
{
    Post("CMainWindow::AsyncRequestRegisterFormCommError",
         &CMainWindow::OnSetRequestRegisterFormCommError);
}

void CEngineCallbacks::AsyncConfirmInstallCommError()
{
    Post("CMainWindow::AsyncConfirmInstallCommError", &CMainWindow::OnSetInstallConfirmCommError);
}

} // namespace vesk::client
