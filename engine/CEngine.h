#pragma once

#include "VeskExport.h"
#include "engine/CEnrollment.h"
#include "engine/CPollGate.h"
#include "engine/CWorkerThread.h"
#include "engine/IEngine.h"
#include "headlines/CDisplayableHeadlines.h"
#include "protocol/CInternetRequest.h"
#include "protocol/CXercesPlatform.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vesk::common
{

// The one object through which the desktop client drives the engine: it
// owns the polling, headline-refresh and install-confirmation threads and
// the current page, and reports every change through IClient. The steps of
// a registration are CEnrollment's.
class VESK_EXPORT CEngine : public IEngine, private CEnrollment::IHost
{
public:
    using RegisterProcessState = CEnrollment::RegisterProcessState;
    using enum CEnrollment::RegisterProcessState;

    static CEngine& Instance();
    // Instance() as the client reaches it.
    static IEngine& Access() { return Instance(); }

    void StartEngine(IClient* client) override;
    void StopEngine() override;
    std::string GetHTML() const override;
    std::vector<std::string> GetNewHeadlineTexts() const override;
    void ClearNewMessageState() override;
    void PollServer() override;
    bool SetNetworkAvailable(bool available) override;
    bool PollServerIfStale() override;
    void ResyncWithClock() override;
    void ConfirmInstallation(const std::string& resource, const std::string& postData,
                             const std::string& extra) override;
    std::string GetInternetRequestURL(CInternetRequest::type type) const override;
    std::string GetInternetRequestURLWithSessionID(CInternetRequest::type type,
                                                   const std::string& url) override;
    IClientSettings& Settings() override;

    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

private:
    friend class CEngineTestPeer;

    CEngine();
    ~CEngine() override;

    void SetHtml(const std::string& html) override;
    // The page and the texts of its new headlines, from the displayable set.
    void PublishHeadlines();
    void SetClient(IClient* client);
    IClient* GetClient() const;
    // Tells the client the current state: exactly one state callback, and
    // for a registration step the page that goes with it, set first.
    void UpdateUserInterfaceState() override;
    void UpdateRegisteredState(IClient& client);
    void SetCommErrorState(bool error) override;
    void SetRegistered() override;
    void WakeHeadlineRefresh() override;

    void StartThreads();
    // Wakes the polling thread for a poll that may wait for the network.
    void WakeForPoll();
    // Tells every thread to stop, aborts transfers in flight and joins the
    // threads; afterwards the engine can be started again.
    void StopAndJoinThreads();

    void ServiceAgentThreadProc();
    void HeadlineRefreshThreadProc();
    void ConfirmInstallThreadProc();

    void PollServerOnce(CPollGate::Trigger trigger);
    void PollForHeadlines();
    // A failed poll: shown as the communication error only while the system
    // reports a network.
    void ReportPollFailure();
    // One get-messages exchange; its code.
    int RetrieveHeadlines();
    void ReactToGetMessagesCode(int code);
    void RefreshHeadlinesOnce();

    std::string RequestSessionID() override;

    // Keeps the XML library initialised while the engine lives: a parser
    // exception that leaves an exchange outlives the exchange's own hold on
    // the library and must still be destroyable in the engine's handlers.
    CXercesPlatform m_xmlPlatform;
    CWorkerThread m_serviceAgentThread;
    CWorkerThread m_headlineRefreshThread;
    CWorkerThread m_confirmInstallThread;
    mutable std::mutex m_clientLock;
    IClient* m_pClient = nullptr;
    bool m_started = false;
    CDisplayableHeadlines m_displayableHeadlines;
    mutable std::mutex m_htmlLock;
    std::string m_html;
    std::vector<std::string> m_newHeadlineTexts;
    std::atomic<bool> m_newMessageState{false};
    std::atomic<bool> m_commErrorState{false};
    std::atomic<bool> m_headlineErrorState{false};
    std::atomic<bool> m_registered{false};
    // The registration step, its pages and the install confirmation.
    CEnrollment m_enrollment;
    // Whether polls wait for the network; the last successful poll.
    CPollGate m_pollGate;
    // What the next wake of the polling thread is for: the user's "Connect
    // Now", or another poll (the start, a wake, the network's return). A
    // wake for neither only measures the wait to the next anchored time
    // again.
    std::atomic<bool> m_forcedPoll{false};
    std::atomic<bool> m_pollWanted{false};

    // Serializes StartEngine and StopEngine, which guard m_started.
    std::mutex m_lifecycleLock;

    // Read on the first run of each loop and kept for the process; each is
    // touched only by its own thread.
    std::optional<std::uint32_t> m_initialPollingWait;
    std::optional<std::uint32_t> m_pollingInterval;
    std::optional<std::uint32_t> m_headlineRefreshInterval;
};

} // namespace vesk::common
