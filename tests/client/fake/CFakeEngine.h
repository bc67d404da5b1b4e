#pragma once

#include "engine/IEngine.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk::test
{

// Stands in for the engine in the client's tests: records every call the
// client makes, serves a page and URLs that the test sets, and fires the
// client callbacks on request, from the calling thread. Driven either
// directly (unit tests) or through the commands of a FIFO named by
// $VESK_FAKE_ENGINE_CONTROL, one per line (programs under GUI test):
//   html<TAB>file        the page, read from the file
//   fire<TAB>Callback[<TAB>0|1]
//   url<TAB>type<TAB>text   what GetInternetRequestURL(type) answers
//   session<TAB>text        what GetInternetRequestURLWithSessionID answers
//                           ("-" restores the default)
//   titles[<TAB>text...]    what GetNewHeadlineTexts answers
// Calls are also appended to the file named by $VESK_FAKE_ENGINE_LOG.
class CFakeEngine : public vesk::common::IEngine
{
public:
    static CFakeEngine& Get();
    // Get() as the client reaches its engine.
    static vesk::common::IEngine& Access() { return Get(); }

    // The engine's operations: each is recorded.
    void StartEngine(IClient* client) override;
    void StopEngine() override;
    std::string GetHTML() const override;
    std::vector<std::string> GetNewHeadlineTexts() const override;
    void ClearNewMessageState() override;
    void PollServer() override;
    void ConfirmInstallation(const std::string& resource, const std::string& postData,
                             const std::string& extra) override;
    std::string GetInternetRequestURL(vesk::common::CInternetRequest::type type) const override;
    std::string GetInternetRequestURLWithSessionID(vesk::common::CInternetRequest::type type,
                                                   const std::string& url) override;
    // The real settings: the client's tests read what it stored.
    vesk::common::IClientSettings& Settings() override;

    void SetHtml(const std::string& html);
    std::string Html() const;
    void SetUrl(int type, const std::string& url);
    std::string Url(int type) const;
    void SetSessionAnswer(const std::string& answer, bool useDefault);
    std::string SessionUrl(int type, const std::string& url) const;
    void SetNewTitles(const std::vector<std::string>& titles);
    std::vector<std::string> NewTitles() const;
    // While held, GetInternetRequestURLWithSessionID waits (after it is
    // recorded) until the release, as on a stalled answer of the service.
    void HoldSessions(bool hold);
    // GetInternetRequestURLWithSessionID throws instead of answering.
    void SetSessionThrows(bool throws);
    void SetStartThrows(bool throws) { m_startThrows = throws; }
    bool StartThrows() const { return m_startThrows; }

    void SetClient(IClient* client);
    IClient* Client() const;
    // Calls the named IClient callback; false for an unknown name or
    // without a client.
    bool Fire(const std::string& callback, bool argument = false);

    void Record(const std::string& call) const;
    std::vector<std::string> Calls() const;
    int Count(const std::string& prefix) const;
    void ClearCalls();

private:
    CFakeEngine();
    void RunControl(const std::string& fifo);
    void Execute(const std::string& line);

    mutable std::mutex m_mutex;
    std::mutex m_fireMutex; // held by Fire while it calls, taken by SetClient
    std::string m_html;
    std::map<int, std::string> m_urls;
    std::string m_sessionAnswer;
    bool m_sessionDefault = true;
    std::vector<std::string> m_newTitles;
    bool m_startThrows = false;
    bool m_sessionsHeld = false;
    bool m_sessionThrows = false;
    std::condition_variable m_sessionsReleased;
    IClient* m_client = nullptr;
    // Set by the first start; a callback fired before it waits for it.
    bool m_started = false;
    std::condition_variable m_firstStart;
    mutable std::vector<std::string> m_calls;
    std::string m_logFile;
};

} // namespace vesk::test
