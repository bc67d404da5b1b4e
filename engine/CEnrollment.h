#pragma once

#include "VeskExport.h"
#include "engine/IEngine.h"

#include <atomic>
#include <mutex>
#include <string>

namespace vesk::common
{

class CInstallConfirmRequestMessage;
class CWorkerThread;

// The registration of an installation that has none: fetches the sign-up
// form onto the page, keeps the submitted form, sends it from the
// install-confirmation thread and stores the identity the server gives, and
// shows each step (and its retry page) to the client. The engine owns it,
// its threads and its page; it reaches them through IHost.
class VESK_EXPORT CEnrollment
{
public:
    enum RegisterProcessState : int
    {
        RequestingRegisterForm = 1,
        RegisterFormReady = 2,
        RegisterFormSent = 3,
        RegisterSucceeded = 4,
        RegisterFailed = 5,
        RequestRegisterFormCommError = 6,
        ConfirmInstallCommError = 7,
    };

    // What the enrollment asks of the engine that owns it.
    class IHost
    {
    public:
        // The page the client shows.
        virtual void SetHtml(const std::string& html) = 0;
        // Tells the client the engine's state; for an installation that is
        // not registered that is UpdateRegistrationState.
        virtual void UpdateUserInterfaceState() = 0;
        // Whether the last exchange with the server failed.
        virtual void SetCommErrorState(bool error) = 0;
        // The installation is registered from now on.
        virtual void SetRegistered() = 0;
        // Refreshes the headlines that came with the registration.
        virtual void WakeHeadlineRefresh() = 0;
        // A fresh session ID, or empty.
        virtual std::string RequestSessionID() = 0;

    protected:
        ~IHost() = default;
    };

    // confirmThread: the thread that runs ConfirmInstallThreadProc, started
    // and woken here, stopped and joined by the engine.
    CEnrollment(IHost& host, CWorkerThread& confirmThread);
    CEnrollment(const CEnrollment&) = delete;
    CEnrollment& operator=(const CEnrollment&) = delete;

    // The stored installation ID is one the server gave.
    static bool IsVeskClientRegistered();
    // Every start of the engine begins at the form request.
    void Restart() { m_registerProcessState = RequestingRegisterForm; }
    // Sends the stored form again, or fetches the form when none is stored.
    void InitiateRegistration();
    // Keeps the submitted form (an empty body keeps the stored one) and
    // sends it.
    void ConfirmInstallation(const std::string& resource, const std::string& postData);
    // The page of the current step, set first, and the step's callback.
    void UpdateRegistrationState(IEngine::IClient& client);
    // The body of the install-confirmation thread.
    void ConfirmInstallThreadProc();

private:
    friend class CEngineTestPeer;

    static bool IsUsableInstallationID(const std::string& id);
    bool HaveRegisterInformation();
    void SaveRegisterInformation(const std::string& resource, const std::string& postData);
    void GetRegisterHtmlMessage();
    void StartConfirmInstallThread();
    // True when the finished run should be followed by another one (a
    // request arrived meanwhile); false marks the run as over.
    bool TakeRepeatedConfirmation();
    void ConfirmInstallOnce();
    // True when the installation is now registered.
    bool ReactToInstallConfirmCode(int code, CInstallConfirmRequestMessage& message);
    bool RequestRegisterForm();
    void LaunchWelcomePage(const std::string& welcomeUrl);

    IHost& m_host;
    CWorkerThread& m_confirmInstallThread;
    std::atomic<RegisterProcessState> m_registerProcessState{RequestingRegisterForm};

    // One install confirmation at a time: a request while one runs is
    // remembered and runs once more after it.
    std::mutex m_confirmLock;
    bool m_confirmRunning = false;
    bool m_confirmRequestedAgain = false;
};

} // namespace vesk::common
