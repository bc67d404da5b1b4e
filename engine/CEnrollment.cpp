#include "engine/CEnrollment.h"

#include "config/CConfiguration.h"
#include "diagnostics/CVeskLogger.h"
#include "engine/CBrowserLauncher.h"
#include "engine/CRegisterHTMLMessageProvider.h"
#include "engine/CWorkerThread.h"
#include "engine/ExchangeLog.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CRegisterFormRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"

namespace vesk::common
{
namespace
{
constexpr const char* kRequestFormFunction = "vesk::common::CEngine::RequestRegisterForm";
constexpr const char* kConfirmationFunction = "vesk::common::CEngine::ConfirmInstallation";
constexpr const char* kConfirmThreadFunction = "vesk::common::CEngine::ConfirmInstallThreadProc";

constexpr const char* kFormHeaders = "Content-Type: application/x-www-form-urlencoded";
constexpr const char* kNoInstallationID = "0000000000000000";

constexpr int kConfirmMaintenance = 501;
constexpr int kConfirmRefused = 502;
constexpr int kFormMaintenance = 601;
} // namespace

CEnrollment::CEnrollment(IHost& host, CWorkerThread& confirmThread)
    : m_host(host), m_confirmInstallThread(confirmThread)
{
}

bool CEnrollment::IsVeskClientRegistered()
{
    return IsUsableInstallationID(CConfiguration::Instance().Registration().GetInstallationID());
}

bool CEnrollment::IsUsableInstallationID(const std::string& id)
{
    return !id.empty() && id != kNoInstallationID;
}

bool CEnrollment::HaveRegisterInformation()
{
    return !CConfiguration::Instance().Registration().GetRegisterPostData().empty();
}

void CEnrollment::SaveRegisterInformation(const std::string& resource, const std::string& postData)
{
    if (postData.empty())
        return;
    CConfiguration& configuration = CConfiguration::Instance();
    configuration.Registration().SetRegisterPostData(postData);
    configuration.Registration().SetRegisterURLResource(resource);
}

void CEnrollment::InitiateRegistration()
{
    if (HaveRegisterInformation())
        StartConfirmInstallThread();
    else
        RequestRegisterForm();
}

void CEnrollment::ConfirmInstallation(const std::string& resource, const std::string& postData)
{
    try
    {
        SaveRegisterInformation(resource, postData);
        StartConfirmInstallThread();
    }
    catch (...)
    {
        CVeskLogger(kConfirmationFunction)
            .LogException("CEngine::ConfirmInstallation() failed while cofirming installation.");
        m_host.SetCommErrorState(true);
        m_host.UpdateUserInterfaceState();
    }
}

void CEnrollment::StartConfirmInstallThread()
{
    {
        std::lock_guard<std::mutex> guard(m_confirmLock);
        if (m_confirmRunning)
        {
            m_confirmRequestedAgain = true;
            CVeskLogger(kConfirmThreadFunction, SeverityNote)
                .LogEvent("Install confirmation already running; it runs once more when done.");
            return;
        }
        m_confirmRunning = true;
    }
    m_confirmInstallThread.Start();
    m_confirmInstallThread.Wake();
}

bool CEnrollment::TakeRepeatedConfirmation()
{
    // Decided before taking the lock: the configuration has a lock of its own.
    const bool worthRepeating =
        !m_confirmInstallThread.IsStopRequested() && !IsVeskClientRegistered();
    std::lock_guard<std::mutex> guard(m_confirmLock);
    const bool repeat = m_confirmRequestedAgain && worthRepeating;
    m_confirmRequestedAgain = false;
    if (!repeat)
        m_confirmRunning = false;
    return repeat;
}

void CEnrollment::ConfirmInstallThreadProc()
{
    // Marks the run as over however the thread ends, so that a later request
    // can start a new one.
    struct SRunEnd
    {
        CEnrollment& enrollment;
        bool over = false;
        ~SRunEnd()
        {
            if (over)
                return;
            std::lock_guard<std::mutex> guard(enrollment.m_confirmLock);
            enrollment.m_confirmRunning = false;
            enrollment.m_confirmRequestedAgain = false;
        }
    } runEnd{*this};

    do
    {
        ConfirmInstallOnce();
    } while (TakeRepeatedConfirmation());
    runEnd.over = true;
}

void CEnrollment::ConfirmInstallOnce()
{
    bool registered = false;
    m_registerProcessState = RegisterFormSent;
    m_host.UpdateUserInterfaceState();
    try
    {
        const CConfiguration& configuration = CConfiguration::Instance();
        CInstallConfirmRequestMessage message(configuration.Registration().GetRegisterURLResource(),
                                              configuration.Registration().GetRegisterPostData(),
                                              kFormHeaders);
        const int code = message.RetrieveMessages(true, true);
        m_host.SetHtml(std::string());
        registered = ReactToInstallConfirmCode(code, message);
    }
    catch (...)
    {
        CVeskLogger(kConfirmThreadFunction)
            .LogException("CEngine::ConfirmInstallation() failed while confirming installation.");
        m_registerProcessState = ConfirmInstallCommError;
        m_host.SetCommErrorState(true);
    }
    m_host.UpdateUserInterfaceState();
    // Woken last, so that the client sees the registered state before the
    // first refresh reports the headlines that came with the answer.
    if (registered)
        m_host.WakeHeadlineRefresh();
}

bool CEnrollment::ReactToInstallConfirmCode(int code, CInstallConfirmRequestMessage& message)
{
    if (code == 0 && !IsUsableInstallationID(message.GetInstallationID()))
    {
        // A success without an identity (an empty answer, say) registers
        // nothing: storing it would report success for an installation that
        // can never fetch headlines.
        CVeskLogger(kConfirmThreadFunction)
            .LogEvent("RequestMessage.RetrieveMessages() returned 0 without an installation ID");
        m_host.SetCommErrorState(false);
        m_registerProcessState = RegisterFailed;
        m_host.SetHtml(message.GetHtml());
        return false;
    }
    if (code == 0)
    {
        m_host.SetCommErrorState(false);
        CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(
            message.GetInstallationID(), message.GetChecksum());
        message.SaveHeadlines();
        m_registerProcessState = RegisterSucceeded;
        LaunchWelcomePage(message.GetWelcomeUrl());
        m_host.UpdateUserInterfaceState();
        return true;
    }
    LogReturned(kConfirmThreadFunction, code);
    m_host.SetCommErrorState(false);
    if (code == kConfirmMaintenance)
    {
        LogMaintenance(kConfirmThreadFunction);
        m_registerProcessState = RegisterFailed;
        m_host.SetHtml(message.GetHtml());
    }
    else if (code == kConfirmRefused && message.HasRegisterFormEmbeded())
    {
        // The server sent the form back to be corrected and sent again.
        m_registerProcessState = RegisterFormReady;
        m_host.SetHtml(message.GetHtml());
    }
    else if (code == kConfirmRefused)
    {
        m_registerProcessState = RegisterFailed;
        m_host.SetHtml(std::string());
    }
    else
    {
        m_registerProcessState = RegisterFailed;
        m_host.SetHtml(message.GetHtml());
    }
    return false;
}

bool CEnrollment::RequestRegisterForm()
{
    m_registerProcessState = RequestingRegisterForm;
    m_host.UpdateUserInterfaceState();
    bool received = false;
    try
    {
        CRegisterFormRequestMessage message;
        // GET, over HTTPS like every other exchange: the form is where the
        // customer types personal details, so it must not arrive over a
        // channel anyone on the way can rewrite (the transport speaks
        // nothing else).
        const int code = message.RetrieveMessages(false, true);
        if (code == 0)
        {
            m_host.SetCommErrorState(false);
            m_registerProcessState = RegisterFormReady;
            m_host.SetHtml(message.GetHtml());
            received = true;
        }
        else
        {
            if (code == kFormMaintenance)
                LogMaintenance(kRequestFormFunction);
            LogReturned(kRequestFormFunction, code);
            m_host.SetHtml(message.GetHtml());
            m_host.SetCommErrorState(false);
            m_registerProcessState = RegisterFailed;
        }
    }
    catch (...)
    {
        CVeskLogger(kRequestFormFunction)
            .LogException("CEngine::RequestRegisterForm() failed while requesting register form.");
        m_registerProcessState = RequestRegisterFormCommError;
        m_host.SetCommErrorState(true);
    }
    m_host.UpdateUserInterfaceState();
    return received;
}

void CEnrollment::LaunchWelcomePage(const std::string& welcomeUrl)
{
    if (welcomeUrl.empty())
        return;
    const std::string id = m_host.RequestSessionID();
    if (!id.empty())
        CBrowserLauncher::Open(welcomeUrl + CSessionIDRequestMessage::AddressKey + id);
}

void CEnrollment::UpdateRegistrationState(IEngine::IClient& client)
{
    switch (m_registerProcessState.load())
    {
    case RequestingRegisterForm:
        GetRegisterHtmlMessage();
        client.AsyncRequestRegisterForm();
        break;
    case RegisterFormReady:
        client.AsyncRegisterFormReady();
        break;
    case RegisterFormSent:
        GetRegisterHtmlMessage();
        client.AsyncRegisterFormSent();
        break;
    case RegisterSucceeded:
        m_host.SetRegistered();
        GetRegisterHtmlMessage();
        client.AsyncRegisterSucceed();
        break;
    case RegisterFailed:
        client.AsyncRegisterFail();
        break;
    case RequestRegisterFormCommError:
        GetRegisterHtmlMessage();
        client.AsyncRequestRegisterFormCommError();
        break;
    case ConfirmInstallCommError:
        GetRegisterHtmlMessage();
        client.AsyncConfirmInstallCommError();
        break;
    default:
        client.AsyncNotRegistered();
        break;
    }
}

void CEnrollment::GetRegisterHtmlMessage()
{
    m_host.SetHtml(CRegisterHTMLMessageProvider::GetRegisterMessage(m_registerProcessState));
}

} // namespace vesk::common
