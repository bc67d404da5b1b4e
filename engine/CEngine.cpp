#include "engine/CEngine.h"

#include "config/CConfiguration.h"
#include "diagnostics/CVeskLogger.h"
#include "engine/CAnchoredSchedule.h"
#include "engine/CClientSettings.h"
#include "engine/ExchangeLog.h"
#include "engine/StaleTemporaryFiles.h"
#include "headlines/CHeadlineHTMLContentProvider.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"
#include "protocol/CTransferCancellation.h"

#include <memory>

namespace vesk::common
{
namespace
{
constexpr const char* kServiceAgentFunction = "vesk::common::CEngine::ServiceAgentThreadProc";
constexpr const char* kRefreshFunction = "vesk::common::CEngine::HeadlineRefreshThreadProc";
constexpr const char* kSessionFunction = "vesk::common::CEngine::RequestSessionID";
constexpr const char* kURLFunction = "vesk::common::CEngine::GetInternetRequestURL";

// Get-messages codes the loop tells apart.
constexpr int kGetMessagesSuccess = 0;
constexpr int kGetMessagesUpdateReady = -1;
constexpr int kGetMessagesMaintenance = 201;
constexpr int kGetMessagesMaintenanceToo = 204;
constexpr int kSessionMaintenance = 401;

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
          [] { RunEngineThread(&CEngine::ConfirmInstallThreadProc, "ConfirmInstallThreadProc"); }),
      m_enrollment(*this, m_confirmInstallThread)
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
    m_enrollment.Restart();
    m_registered = CEnrollment::IsVeskClientRegistered();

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
        m_enrollment.UpdateRegistrationState(*client);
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
        if (CEnrollment::IsVeskClientRegistered())
        {
            if (m_pollGate.Admit(trigger))
                PollForHeadlines();
            else
                CVeskLogger(kServiceAgentFunction, SeverityNote)
                    .LogEvent("The system reports no network: the poll waits for it.");
        }
        else
        {
            m_enrollment.InitiateRegistration();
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
        LogMaintenance(kServiceAgentFunction);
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

void CEngine::SetCommErrorState(bool error)
{
    m_commErrorState = error;
}

void CEngine::SetRegistered()
{
    m_registered = true;
}

void CEngine::WakeHeadlineRefresh()
{
    m_headlineRefreshThread.Wake();
}

void CEngine::ConfirmInstallation(const std::string& resource, const std::string& postData,
                                  const std::string& /*extra*/)
{
    m_enrollment.ConfirmInstallation(resource, postData);
}

void CEngine::ConfirmInstallThreadProc()
{
    m_enrollment.ConfirmInstallThreadProc();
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
        return GetInternetRequestURL(type) + CSessionIDRequestMessage::AddressKey + id;
    if (type == CInternetRequest::HEADLINE_LINK)
        return url + CSessionIDRequestMessage::AddressKey + id;
    return GetInternetRequestURL(type) + CInternetAddress(url).GetQueryString() +
           CSessionIDRequestMessage::AddressKey + id;
}

} // namespace vesk::common
