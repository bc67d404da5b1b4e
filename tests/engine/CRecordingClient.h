#pragma once

#include "engine/CEngine.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk::test
{

// An IClient that writes down every callback in order, with the page the
// engine held when it fired and the thread it fired on, so that tests can
// compare whole sequences. Tests wait for callbacks instead of sleeping.
class CRecordingClient : public vesk::common::CEngine::IClient
{
public:
    struct SEvent
    {
        std::string name;
        std::string page;
        std::thread::id thread;
        std::chrono::steady_clock::time_point when;
        // For a change with new headlines: the texts the engine names.
        std::vector<std::string> newTexts;
    };

    void AsyncOnHeadlineChange(bool newHeadlines) override
    {
        Record(newHeadlines ? "HeadlineChange(new)" : "HeadlineChange(old)");
    }
    void AsyncSetNormalState() override { Record("Normal"); }
    void AsyncSetNewMessageState() override { Record("NewMessage"); }
    void AsyncSetHeadlineErrorState() override { Record("HeadlineError"); }
    void AsyncSetCommErrorState() override { Record("CommError"); }
    void AsyncSetUpdateReady() override { Record("UpdateReady"); }
    void AsyncNotRegistered() override { Record("NotRegistered"); }
    void AsyncRequestRegisterForm() override { Record("RequestRegisterForm"); }
    void AsyncRegisterFormReady() override { Record("RegisterFormReady"); }
    void AsyncRegisterFormSent() override { Record("RegisterFormSent"); }
    void AsyncRegisterSucceed() override { Record("RegisterSucceed"); }
    void AsyncRegisterFail() override { Record("RegisterFail"); }
    void AsyncRequestRegisterFormCommError() override { Record("RequestRegisterFormCommError"); }
    void AsyncConfirmInstallCommError() override { Record("ConfirmInstallCommError"); }

    std::vector<SEvent> Events() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const SEvent& event : Events())
            names.push_back(event.name);
        return names;
    }

    // The names recorded from index `from` on.
    std::vector<std::string> NamesFrom(std::size_t from) const
    {
        const std::vector<std::string> all = Names();
        return from < all.size() ? std::vector<std::string>(all.begin() + from, all.end())
                                 : std::vector<std::string>();
    }

    std::size_t Count() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events.size();
    }

    // Waits until the predicate holds for the recorded names (false after
    // the time-out).
    bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& predicate,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) const
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, timeout,
                                  [&]
                                  {
                                      std::vector<std::string> names;
                                      for (const SEvent& event : m_events)
                                          names.push_back(event.name);
                                      return predicate(names);
                                  });
    }

    // Waits until `name` has been recorded at least `times` times in all.
    bool WaitFor(const std::string& name, std::size_t times = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) const
    {
        return WaitUntil(
            [&](const std::vector<std::string>& names)
            {
                std::size_t seen = 0;
                for (const std::string& n : names)
                    seen += n == name ? 1 : 0;
                return seen >= times;
            },
            timeout);
    }

    // Waits until at least `count` callbacks have been recorded.
    bool WaitForCount(std::size_t count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20)) const
    {
        return WaitUntil(
            [&](const std::vector<std::string>& names) { return names.size() >= count; }, timeout);
    }

private:
    void Record(const std::string& name)
    {
        SEvent event{name,
                     vesk::common::CEngine::Instance().GetHTML(),
                     std::this_thread::get_id(),
                     std::chrono::steady_clock::now(),
                     {}};
        if (name == "HeadlineChange(new)")
            event.newTexts = vesk::common::CEngine::Instance().GetNewHeadlineTexts();
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_events.push_back(std::move(event));
        }
        m_changed.notify_all();
    }

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<SEvent> m_events;
};

} // namespace vesk::test
