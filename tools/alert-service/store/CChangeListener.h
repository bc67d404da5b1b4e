#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

struct pg_conn;

namespace vesk::service
{

// A PostgreSQL connection of its own that LISTENs on one channel and calls
// back for every notification, from a thread of its own. Reconnects after a
// lost connection (and calls back then too, since notifications may have been
// missed meanwhile). Stopped and joined by its destructor.
class CChangeListener
{
public:
    CChangeListener(std::string conninfo, std::string channel, std::function<void()> changed);
    ~CChangeListener();
    CChangeListener(const CChangeListener&) = delete;
    CChangeListener& operator=(const CChangeListener&) = delete;

private:
    void Loop();
    bool Serve(pg_conn* connection);

    std::string m_conninfo;
    std::string m_channel;
    std::function<void()> m_changed;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace vesk::service
