#pragma once

#include "engine/IEngine.h"
#include "window/CStateTable.h"

#include <mutex>

namespace vesk::client
{

class CMainWindow;

// The window's side of the engine's callback interface. The engine calls it
// on its own threads; each call becomes a queued call of the window's
// handler, run on the window's thread in the order the calls came. Once
// detached, calls are dropped, so that a window that is going never hears of
// the engine again.
class CEngineCallbacks final : public vesk::common::IEngine::IClient
{
public:
    explicit CEngineCallbacks(CMainWindow& window);

    // No call reaches the window from here on; a call being handed over
    // meanwhile is waited for.
    void Detach();

    void AsyncOnHeadlineChange(bool newHeadlines) override;
    void AsyncSetNormalState() override;
    void AsyncSetNewMessageState() override;
    void AsyncSetHeadlineErrorState() override;
    void AsyncSetCommErrorState() override;
    void AsyncSetUpdateReady() override;
    void AsyncNotRegistered() override;
    void AsyncRequestRegisterForm() override;
    void AsyncRegisterFormReady() override;
    void AsyncRegisterFormSent() override;
    void AsyncRegisterSucceed() override;
    void AsyncRegisterFail() override;
    void AsyncRequestRegisterFormCommError() override;
    void AsyncConfirmInstallCommError() override;

private:
    // Queues call(window) on the window's thread; callbackName names the
    // callback in the log line of a call that could not be queued.
    template <typename Call> void Post(const char* callbackName, Call call);
    void Post(const char* callbackName, CStateTable::State state);

    std::mutex m_mutex;
    CMainWindow* m_window; // guarded by m_mutex; null once detached
};

} // namespace vesk::client
