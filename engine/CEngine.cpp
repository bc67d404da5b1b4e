#include "engine/CEngine.h"

#include "config/CConfiguration.h"
#include "diagnostics/CVeskLogger.h"
#include "engine/CAnchoredSchedule.h"
#include "engine/CBrowserLauncher.h"
#include "engine/CClientSettings.h"
#include "engine/CRegisterHTMLMessageProvider.h"
#include "engine/StaleTemporaryFiles.h"
#include "headlines/CHeadlineHTMLContentProvider.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CRegisterFormRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"
#include "protocol/CTransferCancellation.h"

#include <memory>

namespace vesk::common
{
namespace
{
constexpr const char* kServiceAgentFunction = "vesk::common::CEngine::ServiceAgentThreadProc";
constexpr const char* kRefreshFunction = "vesk::common::CEngine::HeadlineRefreshThreadProc";
constexpr const char* kRequestFormFunction = "vesk::common::CEngine::RequestRegisterForm";
constexpr const char* kConfirmationFunction = "vesk::common::CEngine::ConfirmInstallation";
constexpr const char* kConfirmThreadFunction = "vesk::common::CEngine::ConfirmInstallThreadProc";
constexpr const char* kSessionFunction = "vesk::common::CEngine::RequestSessionID";
constexpr const char* kURLFunction = "vesk::common::CEngine::GetInternetRequestURL";

constexpr const char* kReturnedFormat = "RequestMessage.RetrieveMessages() returned %d";
constexpr const char* kMaintenanceText = "Server in maintenance mode. Waiting for next poll";
constexpr const char* kFormHeaders = "Content-Type: application/x-www-form-urlencoded";
constexpr const char* kNoInstallationID = "0000000000000000";
constexpr const char* kSessionKey = "&disc=";

// Get-messages codes the loop tells apart.
constexpr int kGetMessagesSuccess = 0;
constexpr int kGetMessagesUpdateReady = -1;
constexpr int kGetMessagesMaintenance = 201;
constexpr int kGetMessagesMaintenanceToo = 204;
constexpr int kSessionMaintenance = 401;
constexpr int kConfirmMaintenance = 501;
constexpr int kConfirmRefused = 502;
constexpr int kFormMaintenance = 601;

void LogReturned(const char* function, int code)
{
    CVeskLogger(function).LogEvent(kReturnedFormat, code);
}

void LogMaintenance(const char* function)
{
    CVeskLogger(function, SeverityNote).LogEvent(kMaintenanceText);
}

// The body of each engine thread: the named loop of the engine, whatever
// escapes it logged under the name of its static starter.
void RunEngineThread(void (CEngine::*loop)(), const std::string& name)
{
    try
    {
        (CEngine::Instance().*loop)();
    }
    catch (...)
    {
        const std::string starter = "CEngine::Static" + name;
        CVeskLogger(("vesk::common::" + starter).c_str())
            .LogException("%s",
                          (starter + "() failed during call to CEngine::" + name + "().").c_str());
    }
}
} // namespace

CEngine& CEngine::Instance()
{
    static CEngine instance;
    return instance;
}

CEngine::CEngine()
    : m_serviceAgentThread(
          [] { RunEngineThread(&CEngine::ServiceAgentThreadProc, "ServiceAgentThreadProc"); }),
      m_headlineRefreshThread(
          []
          { RunEngineThread(&CEngine::HeadlineRefreshThreadProc, "HeadlineRefreshThreadProc"); }),
      m_confirmInstallThread(
          [] { RunEngineThread(&CEngine::ConfirmInstallThreadProc, "ConfirmInstallThreadProc"); })
{
    // The threads use the configuration until they are joined, so it must
    // be built first and so outlive the engine. A configuration that cannot
    // be built yet is built (or fails) again at its next use.
    try
    {
        CConfiguration::Instance();
    }
    catch (...)
    {
    }
}

CEngine::~CEngine()
{
    // No thread may outlive the engine, whether or not the client stopped
    // it. Nothing is saved this late: other singletons may already be gone.
    StopAndJoinThreads();
}

void CEngine::StartEngine(IClient* client)
{
    std::lock_guard<std::mutex> lifecycle(m_lifecycleLock);
    if (m_started)
        return;
    if (client == nullptr)
    {
        CVeskLogger("vesk::common::CEngine::StartEngine")
            .LogEvent("StartEngine() called without a client; the engine was not started.");
        return;
    }

    // Before this run makes temporary files of its own; files that live
    // ones (of this process or another) hold locked stay.
    RemoveStaleTemporaryFiles(CConfiguration::Instance());

    m_newMessageState = false;
    m_commErrorState = false;
    m_headlineErrorState = false;
    m_registerProcessState = RequestingRegisterForm;
    m_registered = IsVeskClientRegistered();

    if (m_registered)
    {
        try
        {
            m_displayableHeadlines.Load();
            m_displayableHeadlines.Refresh();
        }
        catch (...)
        {
            // A file that cannot be read now (damage is handled by the load
            // itself) never keeps the engine from starting.
            CVeskLogger("vesk::common::CEngine::StartEngine")
                .LogException("Could not load the headlines at start.");
            m_headlineErrorState = true;
        }
        PublishHeadlines();
        // Read before the refresh thread may touch the set.
        const bool hasNew = m_displayableHeadlines.HasNewHeadlines();
        client->AsyncOnHeadlineChange(hasNew);
        SetClient(client);
        m_newMessageState = hasNew;
        // The start's state goes out before the first poll can report its
        // own, so a failed first poll is never covered by a stale "normal".
        UpdateUserInterfaceState();
        StartThreads();
        m_started = true;
    }
    else
    {
        SetClient(client);
        UpdateUserInterfaceState();
        StartThreads();
        m_started = true;
    }
}

void CEngine::StartThreads()
{
    m_serviceAgentThread.Start();
    // The first poll (or registration step) runs at once.
    WakeForPoll();
    m_headlineRefreshThread.Start();
}

void CEngine::StopEngine()
{
    std::lock_guard<std::mutex> lifecycle(m_lifecycleLock);
    if (!m_started)
        return;
    m_started = false;

    StopAndJoinThreads();

    try
    {
        m_displayableHeadlines.Save();
    }
    catch (...)
    {
        CVeskLogger("vesk::common::CEngine::StopEngine")
            .LogException("Could not save displayable headlines on exit.");
    }
}

void CEngine::StopAndJoinThreads()
{
    m_serviceAgentThread.Stop();
    m_headlineRefreshThread.Stop();
    m_confirmInstallThread.Stop();
    SetClient(nullptr);

    // A thread inside a stalled transfer would hold the stop for as long as
    // the transfer lasts: abort every transfer until the threads are gone.
    CTransferCancellation::CancelAll();
    // The polling thread is the one that starts confirmation threads, so it
    // is joined first.
    m_serviceAgentThread.Join();
    m_headlineRefreshThread.Join();
    m_confirmInstallThread.Join();
    CTransferCancellation::Reset();

    m_serviceAgentThread.Reset();
    m_headlineRefreshThread.Reset();
    m_confirmInstallThread.Reset();
}

std::string CEngine::GetHTML() const
{
    std::lock_guard<std::mutex> guard(m_htmlLock);
    return m_html;
}

void CEngine::SetHtml(const std::string& html)
{
    std::lock_guard<std::mutex> guard(m_htmlLock);
    m_html = html;
}

std::vector<std::string> CEngine::GetNewHeadlineTexts() const
{
    std::lock_guard<std::mutex> guard(m_htmlLock);
    return m_newHeadlineTexts;
}

void CEngine::PublishHeadlines()
{
    std::string html = CHeadlineHTMLContentProvider(m_displayableHeadlines).GetContent();
    std::vector<std::string> texts = m_displayableHeadlines.GetNewHeadlineTexts();
    std::lock_guard<std::mutex> guard(m_htmlLock);
    m_html = std::move(html);
    m_newHeadlineTexts = std::move(texts);
}

void CEngine::SetClient(IClient* client)
{
    std::lock_guard<std::mutex> guard(m_clientLock);
    m_pClient = client;
}

CEngine::IClient* CEngine::GetClient() const
{
    std::lock_guard<std::mutex> guard(m_clientLock);
    return m_pClient;
}

void CEngine::ClearNewMessageState()
{
    if (!m_registered)
        return;
    m_newMessageState = false;
    UpdateUserInterfaceState();
}

void CEngine::PollServer()
{
    m_forcedPoll = true;
    m_serviceAgentThread.Wake();
}

bool CEngine::SetNetworkAvailable(bool available)
{
    if (available != m_pollGate.IsNetworkAvailable())
        CVeskLogger("vesk::common::CEngine::SetNetworkAvailable", SeverityNote)
            .LogEvent(available ? "The system reports a network."
                                : "The system reports no network.");
    if (!m_pollGate.SetNetworkAvailable(available))
        return false;
    WakeForPoll();
    return true;
}

bool CEngine::PollServerIfStale()
{
    if (!m_registered ||
        !m_pollGate.IsStale(CVeskTime::Now(), CConfiguration::Instance().GetPollingInterval()))
        return false;
    if (m_pollGate.RequestOrHold())
        WakeForPoll();
    return true;
}

void CEngine::ResyncWithClock()
{
    m_headlineRefreshThread.Wake();
    m_serviceAgentThread.Wake();
}

void CEngine::WakeForPoll()
{
    m_pollWanted = true;
    m_serviceAgentThread.Wake();
}

void CEngine::UpdateUserInterfaceState()
{
    IClient* client = GetClient();
    if (client == nullptr)
        return;
    if (m_registered)
        UpdateRegisteredState(*client);
    else
        UpdateRegistrationState(*client);
}

void CEngine::UpdateRegisteredState(IClient& client)
{
    if (m_headlineErrorState)
        client.AsyncSetHeadlineErrorState();
    else if (m_commErrorState)
        client.AsyncSetCommErrorState();
    else if (m_newMessageState)
        client.AsyncSetNewMessageState();
    else
        client.AsyncSetNormalState();
}

void CEngine::UpdateRegistrationState(IClient& client)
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
        m_registered = true;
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

void CEngine::GetRegisterHtmlMessage()
{
    SetHtml(CRegisterHTMLMessageProvider::GetRegisterMessage(m_registerProcessState));
}

void CEngine::ServiceAgentThreadProc()
{
    const CConfiguration& configuration = CConfiguration::Instance();
    if (!m_initialPollingWait)
    {
        m_initialPollingWait = configuration.GetInitialWaitForPolling();
        m_pollingInterval = configuration.GetPollingInterval();
    }
    CWorkerThread::WaitResult ended = CWorkerThread::Woken;
    CAnchoredSchedule::Run(
        *m_initialPollingWait, *m_pollingInterval,
        [this, &ended](std::uint32_t milliseconds)
        { return ended = m_serviceAgentThread.Wait(milliseconds); },
        [this, &ended]
        {
            const bool forced = m_forcedPoll.exchange(false);
            const bool wanted = m_pollWanted.exchange(false);
            if (ended == CWorkerThread::TimedOut)
                PollServerOnce(CPollGate::Trigger::Scheduled);
            else if (forced)
                PollServerOnce(CPollGate::Trigger::Forced);
            else if (wanted)
                PollServerOnce(CPollGate::Trigger::Requested);
            // Otherwise the wake was only for the schedule, which the loop
            // measures again now.
        });
}

void CEngine::PollServerOnce(CPollGate::Trigger trigger)
{
    try
    {
        if (IsVeskClientRegistered())
        {
            if (m_pollGate.Admit(trigger))
                PollForHeadlines();
            else
                CVeskLogger(kServiceAgentFunction, SeverityNote)
                    .LogEvent("The system reports no network: the poll waits for it.");
        }
        else if (HaveRegisterInformation())
        {
            StartConfirmInstallThread();
        }
        else
        {
            RequestRegisterForm();
        }
    }
    catch (...)
    {
        CVeskLogger(kServiceAgentFunction)
            .LogException("CEngine::ServiceAgentThreadProc() failed while polling server.");
        m_commErrorState = true;
        UpdateUserInterfaceState();
    }
}

void CEngine::PollForHeadlines()
{
    try
    {
        ReactToGetMessagesCode(RetrieveHeadlines());
    }
    catch (...)
    {
        CVeskLogger(kServiceAgentFunction)
            .LogException("CEngine::ServiceAgentThreadProc() failed while polling server.");
        ReportPollFailure();
    }
}

void CEngine::ReportPollFailure()
{
    m_pollGate.RecordFailure();
    if (!m_pollGate.IsNetworkAvailable())
    {
        CVeskLogger(kServiceAgentFunction, SeverityNote)
            .LogEvent("The system reports no network: the failed poll is not shown as an error.");
        return;
    }
    m_commErrorState = true;
    UpdateUserInterfaceState();
}

int CEngine::RetrieveHeadlines()
{
    CHeadlinesUpdatesRequestMessage message;
    return message.RetrieveMessages(true, true);
}

void CEngine::ReactToGetMessagesCode(int code)
{
    if (code == kGetMessagesUpdateReady)
    {
        m_pollGate.RecordSuccess(CVeskTime::Now());
        m_commErrorState = false;
        UpdateUserInterfaceState();
        CVeskLogger(kServiceAgentFunction, SeverityNote)
            .LogEvent("New Vesk! update ready to install");
        if (IClient* client = GetClient())
            client->AsyncSetUpdateReady();
        return;
    }
    if (code == kGetMessagesMaintenance || code == kGetMessagesMaintenanceToo)
    {
        CVeskLogger(kServiceAgentFunction, SeverityNote).LogEvent(kMaintenanceText);
        code = kGetMessagesSuccess;
    }
    if (code == kGetMessagesSuccess)
    {
        m_pollGate.RecordSuccess(CVeskTime::Now());
        m_commErrorState = false;
        // The client hears of the poll before the refresh it wakes reports.
        UpdateUserInterfaceState();
        m_headlineRefreshThread.Wake();
        return;
    }
    LogReturned(kServiceAgentFunction, code);
    ReportPollFailure();
}

void CEngine::HeadlineRefreshThreadProc()
{
    if (!m_headlineRefreshInterval)
        m_headlineRefreshInterval = CConfiguration::Instance().GetHeadlineRefreshInterval();
    const std::uint32_t interval = *m_headlineRefreshInterval;
    CAnchoredSchedule::Run(
        interval, interval,
        [this](std::uint32_t milliseconds) { return m_headlineRefreshThread.Wait(milliseconds); },
        [this] { RefreshHeadlinesOnce(); });
}

void CEngine::RefreshHeadlinesOnce()
{
    if (!m_registered)
        return;
    try
    {
        m_displayableHeadlines.Refresh();
        const bool changed = m_displayableHeadlines.HasChangedHeadlines();
        const bool hasNew = m_displayableHeadlines.HasNewHeadlines();
        if (changed)
            PublishHeadlines();
        m_headlineErrorState = false;
        // New headlines the user has not looked at stay new until cleared,
        // unless nothing is left to show.
        if (m_displayableHeadlines.empty())
            m_newMessageState = false;
        else if (hasNew)
            m_newMessageState = true;
        UpdateUserInterfaceState();
        if (changed)
        {
            if (IClient* client = GetClient())
                client->AsyncOnHeadlineChange(hasNew);
        }
    }
    catch (...)
    {
        CVeskLogger(kRefreshFunction)
            .LogException("CEngine::HeadlineRefreshThreadProc() failed while refreshing "
                          "headlines.");
        m_headlineErrorState = true;
        UpdateUserInterfaceState();
    }
}

bool CEngine::IsVeskClientRegistered()
{
    return IsUsableInstallationID(CConfiguration::Instance().Registration().GetInstallationID());
}

bool CEngine::IsUsableInstallationID(const std::string& id)
{
    return !id.empty() && id != kNoInstallationID;
}

bool CEngine::HaveRegisterInformation()
{
    return !CConfiguration::Instance().Registration().GetRegisterPostData().empty();
}

void CEngine::SaveRegisterInformation(const std::string& resource, const std::string& postData)
{
    if (postData.empty())
        return;
    CConfiguration& configuration = CConfiguration::Instance();
    configuration.Registration().SetRegisterPostData(postData);
    configuration.Registration().SetRegisterURLResource(resource);
}

void CEngine::InitiateRegistration()
{
    if (HaveRegisterInformation())
        StartConfirmInstallThread();
    else
        RequestRegisterForm();
}

void CEngine::ConfirmInstallation(const std::string& resource, const std::string& postData,
                                  const std::string& /*extra*/)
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
        m_commErrorState = true;
        UpdateUserInterfaceState();
    }
}

void CEngine::StartConfirmInstallThread()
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

bool CEngine::TakeRepeatedConfirmation()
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

void CEngine::ConfirmInstallThreadProc()
{
    // Marks the run as over however the thread ends, so that a later request
    // can start a new one.
    struct SRunEnd
    {
        CEngine& engine;
        bool over = false;
        ~SRunEnd()
        {
            if (over)
                return;
            std::lock_guard<std::mutex> guard(engine.m_confirmLock);
            engine.m_confirmRunning = false;
            engine.m_confirmRequestedAgain = false;
        }
    } runEnd{*this};

    do
    {
        ConfirmInstallOnce();
    } while (TakeRepeatedConfirmation());
    runEnd.over = true;
}

void CEngine::ConfirmInstallOnce()
{
    bool registered = false;
    m_registerProcessState = RegisterFormSent;
    UpdateUserInterfaceState();
    try
    {
        const CConfiguration& configuration = CConfiguration::Instance();
        CInstallConfirmRequestMessage message(configuration.Registration().GetRegisterURLResource(),
                                              configuration.Registration().GetRegisterPostData(),
                                              kFormHeaders);
        const int code = message.RetrieveMessages(true, true);
        SetHtml(std::string());
        registered = ReactToInstallConfirmCode(code, message);
    }
    catch (...)
    {
        CVeskLogger(kConfirmThreadFunction)
            .LogException("CEngine::ConfirmInstallation() failed while confirming installation.");
        m_registerProcessState = ConfirmInstallCommError;
        m_commErrorState = true;
    }
    UpdateUserInterfaceState();
    // Woken last, so that the client sees the registered state before the
    // first refresh reports the headlines that came with the answer.
    if (registered)
        m_headlineRefreshThread.Wake();
}

bool CEngine::ReactToInstallConfirmCode(int code, CInstallConfirmRequestMessage& message)
{
    if (code == 0 && !IsUsableInstallationID(message.GetInstallationID()))
    {
        // A success without an identity (an empty answer, say) registers
        // nothing: storing it would report success for an installation that
        // can never fetch headlines.
        CVeskLogger(kConfirmThreadFunction)
            .LogEvent("RequestMessage.RetrieveMessages() returned 0 without an installation ID");
        m_commErrorState = false;
        m_registerProcessState = RegisterFailed;
        SetHtml(message.GetHtml());
        return false;
    }
    if (code == 0)
    {
        m_commErrorState = false;
        CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(
            message.GetInstallationID(), message.GetChecksum());
        message.SaveHeadlines();
        m_registerProcessState = RegisterSucceeded;
        LaunchWelcomePage(message.GetWelcomeUrl());
        UpdateUserInterfaceState();
        return true;
    }
    LogReturned(kConfirmThreadFunction, code);
    m_commErrorState = false;
    if (code == kConfirmMaintenance)
    {
        LogMaintenance(kConfirmThreadFunction);
        m_registerProcessState = RegisterFailed;
        SetHtml(message.GetHtml());
    }
    else if (code == kConfirmRefused && message.HasRegisterFormEmbeded())
    {
        // The server sent the form back to be corrected and sent again.
        m_registerProcessState = RegisterFormReady;
        SetHtml(message.GetHtml());
    }
    else if (code == kConfirmRefused)
    {
        m_registerProcessState = RegisterFailed;
        SetHtml(std::string());
    }
    else
    {
        m_registerProcessState = RegisterFailed;
        SetHtml(message.GetHtml());
    }
    return false;
}

bool CEngine::RequestRegisterForm()
{
    m_registerProcessState = RequestingRegisterForm;
    UpdateUserInterfaceState();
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
            m_commErrorState = false;
            m_registerProcessState = RegisterFormReady;
            SetHtml(message.GetHtml());
            received = true;
        }
        else
        {
            if (code == kFormMaintenance)
                LogMaintenance(kRequestFormFunction);
            LogReturned(kRequestFormFunction, code);
            SetHtml(message.GetHtml());
            m_commErrorState = false;
            m_registerProcessState = RegisterFailed;
        }
    }
    catch (...)
    {
        CVeskLogger(kRequestFormFunction)
            .LogException("CEngine::RequestRegisterForm() failed while requesting register form.");
        m_registerProcessState = RequestRegisterFormCommError;
        m_commErrorState = true;
    }
    UpdateUserInterfaceState();
    return received;
}

std::string CEngine::RequestSessionID()
{
    std::string id;
    try
    {
        CSessionIDRequestMessage message;
        const int code = message.RetrieveMessages(true, true);
        m_commErrorState = false;
        if (code == 0)
        {
            id = message.GetSessionID();
        }
        else
        {
            if (code == kSessionMaintenance)
                LogMaintenance(kSessionFunction);
            LogReturned(kSessionFunction, code);
        }
    }
    catch (...)
    {
        CVeskLogger(kSessionFunction)
            .LogException("CEngine::RequestSessionID() failed while requesting session id.");
        m_commErrorState = true;
        UpdateUserInterfaceState();
    }
    return id;
}

void CEngine::LaunchWelcomePage(const std::string& welcomeUrl)
{
    if (welcomeUrl.empty())
        return;
    const std::string id = RequestSessionID();
    if (!id.empty())
        CBrowserLauncher::Open(welcomeUrl + kSessionKey + id);
}

std::string CEngine::GetInternetRequestURL(CInternetRequest::type type) const
{
    const std::unique_ptr<CInternetAddress> address = CInternetRequest::GetURL(type);
    if (!address)
    {
        CVeskLogger(kURLFunction)
            .LogEvent("No InternetAddress entry found for '%s'",
                      CInternetRequest::GetEnum(type).c_str());
        return std::string();
    }
    std::string url = address->GetQualifiedAddress();
    if (url.empty())
    {
        CVeskLogger(kURLFunction)
            .LogEvent("Missing/Empty URL found for '%s'", CInternetRequest::GetEnum(type).c_str());
    }
    return url;
}

IClientSettings& CEngine::Settings()
{
    static CClientSettings settings;
    return settings;
}

std::string CEngine::GetInternetRequestURLWithSessionID(CInternetRequest::type type,
                                                        const std::string& url)
{
    if (type == CInternetRequest::HEADLINE_LINK && !url.empty() &&
        CInternetAddress(url).GetQueryString().empty())
        return url;
    const std::string id = RequestSessionID();
    if (id.empty())
        return std::string();
    if (url.empty())
        return GetInternetRequestURL(type) + kSessionKey + id;
    if (type == CInternetRequest::HEADLINE_LINK)
        return url + kSessionKey + id;
    return GetInternetRequestURL(type) + CInternetAddress(url).GetQueryString() + kSessionKey + id;
}

} // namespace vesk::common
