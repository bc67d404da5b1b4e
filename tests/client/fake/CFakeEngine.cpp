#include "CFakeEngine.h"

#include "engine/CClientSettings.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace vesk::test
{
using vesk::common::CInternetRequest;
using IClient = vesk::common::IEngine::IClient;

CFakeEngine& CFakeEngine::Get()
{
    static CFakeEngine engine;
    return engine;
}

CFakeEngine::CFakeEngine()
{
    if (const char* log = std::getenv("VESK_FAKE_ENGINE_LOG"))
        m_logFile = log;
    if (const char* fifo = std::getenv("VESK_FAKE_ENGINE_CONTROL"))
        std::thread([this, path = std::string(fifo)] { RunControl(path); }).detach();
}

void CFakeEngine::SetHtml(const std::string& html)
{
    std::lock_guard lock(m_mutex);
    m_html = html;
}

std::string CFakeEngine::Html() const
{
    std::lock_guard lock(m_mutex);
    return m_html;
}

void CFakeEngine::SetUrl(int type, const std::string& url)
{
    std::lock_guard lock(m_mutex);
    m_urls[type] = url;
}

std::string CFakeEngine::Url(int type) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_urls.find(type);
    return it == m_urls.end() ? "https://www.example.com/link/" + std::to_string(type) + "?a=1"
                              : it->second;
}

void CFakeEngine::SetSessionAnswer(const std::string& answer, bool useDefault)
{
    std::lock_guard lock(m_mutex);
    m_sessionAnswer = answer;
    m_sessionDefault = useDefault;
}

std::string CFakeEngine::SessionUrl(int type, const std::string& url) const
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_sessionDefault)
            return m_sessionAnswer;
    }
    if (url.empty())
        return Url(type) + "&disc=S1";
    return url + (url.find('?') == std::string::npos ? "" : "&disc=S1");
}

void CFakeEngine::HoldSessions(bool hold)
{
    {
        std::lock_guard lock(m_mutex);
        m_sessionsHeld = hold;
    }
    m_sessionsReleased.notify_all();
}

void CFakeEngine::SetSessionThrows(bool throws)
{
    std::lock_guard lock(m_mutex);
    m_sessionThrows = throws;
}

void CFakeEngine::SetNewTitles(const std::vector<std::string>& titles)
{
    std::lock_guard lock(m_mutex);
    m_newTitles = titles;
}

std::vector<std::string> CFakeEngine::NewTitles() const
{
    std::lock_guard lock(m_mutex);
    return m_newTitles;
}

void CFakeEngine::SetClient(IClient* client)
{
    // As the engine joins its threads at stop: once the client is changed,
    // no callback to the old one is still under way.
    {
        std::lock_guard firing(m_fireMutex);
        std::lock_guard lock(m_mutex);
        m_client = client;
        m_started = m_started || client != nullptr;
    }
    m_firstStart.notify_all();
}

IClient* CFakeEngine::Client() const
{
    std::lock_guard lock(m_mutex);
    return m_client;
}

bool CFakeEngine::Fire(const std::string& callback, bool argument)
{
    {
        // The client reads its settings through the engine before it starts
        // it, so the control channel opens early: a callback sent then is
        // made once the engine has started, as a real engine makes none
        // before.
        std::unique_lock lock(m_mutex);
        m_firstStart.wait_for(lock, std::chrono::seconds(30), [this] { return m_started; });
    }
    std::lock_guard firing(m_fireMutex);
    IClient* client = Client();
    if (client == nullptr)
        return false;
    using Call = std::function<void(IClient&)>;
    static const std::map<std::string, Call> calls = {
        {"AsyncSetNormalState", &IClient::AsyncSetNormalState},
        {"AsyncSetNewMessageState", &IClient::AsyncSetNewMessageState},
        {"AsyncSetHeadlineErrorState", &IClient::AsyncSetHeadlineErrorState},
        {"AsyncSetCommErrorState", &IClient::AsyncSetCommErrorState},
        {"AsyncSetUpdateReady", &IClient::AsyncSetUpdateReady},
        {"AsyncNotRegistered", &IClient::AsyncNotRegistered},
        {"AsyncRequestRegisterForm", &IClient::AsyncRequestRegisterForm},
        {"AsyncRegisterFormReady", &IClient::AsyncRegisterFormReady},
        {"AsyncRegisterFormSent", &IClient::AsyncRegisterFormSent},
        {"AsyncRegisterSucceed", &IClient::AsyncRegisterSucceed},
        {"AsyncRegisterFail", &IClient::AsyncRegisterFail},
        {"AsyncRequestRegisterFormCommError", &IClient::AsyncRequestRegisterFormCommError},
        {"AsyncConfirmInstallCommError", &IClient::AsyncConfirmInstallCommError},
    };
    if (callback == "AsyncOnHeadlineChange")
    {
        client->AsyncOnHeadlineChange(argument);
        return true;
    }
    const auto it = calls.find(callback);
    if (it == calls.end())
        return false;
    it->second(*client);
    return true;
}

void CFakeEngine::Record(const std::string& call) const
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(call);
    if (!m_logFile.empty())
    {
        std::ofstream out(m_logFile, std::ios::app);
        out << call << '\n';
    }
}

std::vector<std::string> CFakeEngine::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int CFakeEngine::Count(const std::string& prefix) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const std::string& call : m_calls)
        n += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void CFakeEngine::ClearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void CFakeEngine::RunControl(const std::string& fifo)
{
    for (;;)
    {
        std::ifstream in(fifo);
        if (!in)
            return;
        for (std::string line; std::getline(in, line);)
            Execute(line);
    }
}

void CFakeEngine::Execute(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        fields.push_back(field);
    if (fields.empty())
        return;
    if (fields[0] == "html" && fields.size() == 2)
    {
        std::ifstream page(fields[1], std::ios::binary);
        std::ostringstream text;
        text << page.rdbuf();
        SetHtml(text.str());
    }
    else if (fields[0] == "fire" && fields.size() >= 2)
        Fire(fields[1], fields.size() > 2 && fields[2] == "1");
    else if (fields[0] == "url" && fields.size() >= 2)
        SetUrl(std::stoi(fields[1]), fields.size() > 2 ? fields[2] : std::string());
    else if (fields[0] == "titles")
        SetNewTitles(std::vector<std::string>(fields.begin() + 1, fields.end()));
    else if (fields[0] == "session")
        SetSessionAnswer(fields.size() > 1 ? fields[1] : std::string(),
                         fields.size() > 1 && fields[1] == "-");
}

void CFakeEngine::StartEngine(IClient* client)
{
    Record("StartEngine");
    if (StartThrows())
        throw std::runtime_error("engine start failed");
    SetClient(client);
}

void CFakeEngine::StopEngine()
{
    Record("StopEngine");
    SetClient(nullptr);
}

std::string CFakeEngine::GetHTML() const
{
    Record("GetHTML");
    return Html();
}

std::vector<std::string> CFakeEngine::GetNewHeadlineTexts() const
{
    Record("GetNewHeadlineTexts");
    return NewTitles();
}

void CFakeEngine::ClearNewMessageState()
{
    Record("ClearNewMessageState");
}

void CFakeEngine::PollServer()
{
    Record("PollServer");
}

void CFakeEngine::ConfirmInstallation(const std::string& resource, const std::string& postData,
                                      const std::string& extra)
{
    std::string escaped;
    for (char c : extra)
        escaped += c == '\r'   ? std::string("\\r")
                   : c == '\n' ? std::string("\\n")
                               : std::string(1, c);
    Record("ConfirmInstallation\t" + resource + "\t" + postData + "\t" + escaped);
}

std::string CFakeEngine::GetInternetRequestURL(CInternetRequest::type type) const
{
    Record("GetInternetRequestURL\t" + std::to_string(type));
    return Url(type);
}

vesk::common::IClientSettings& CFakeEngine::Settings()
{
    static vesk::common::CClientSettings settings;
    return settings;
}

std::string CFakeEngine::GetInternetRequestURLWithSessionID(CInternetRequest::type type,
                                                            const std::string& url)
{
    Record("GetInternetRequestURLWithSessionID\t" + std::to_string(type) + "\t" + url);
    {
        std::unique_lock lock(m_mutex);
        m_sessionsReleased.wait(lock, [this] { return !m_sessionsHeld; });
        if (m_sessionThrows)
            throw std::runtime_error("no session");
    }
    return SessionUrl(type, url);
}

} // namespace vesk::test
