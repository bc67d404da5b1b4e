#include "alert-service/store/CChangeListener.h"

#include "alert-service/CServiceLog.h"
#include "alert-service/store/CPostgresConnection.h"

#include <libpq-fe.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace vesk::service
{

CChangeListener::CChangeListener(std::string conninfo, std::string channel,
                                 std::function<void()> changed)
    : m_conninfo(std::move(conninfo)), m_channel(std::move(channel)), m_changed(std::move(changed))
{
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot make a pipe for the change listener");
    m_thread = std::thread([this] { Loop(); });
}

CChangeListener::~CChangeListener()
{
    m_stop = true;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void CChangeListener::Loop()
{
    while (!m_stop)
    {
        try
        {
            auto connection = CPostgresConnection::Connect(m_conninfo);
            const std::string listen =
                "LISTEN " + CPostgresConnection::QuoteIdentifier(connection.get(), m_channel);
            PQclear(PQexec(connection.get(), listen.c_str()));
            // Whatever changed while no one listened is read again now.
            m_changed();
            if (!Serve(connection.get()))
                return;
        }
        catch (const std::exception& error)
        {
            CServiceLog::Write("warning", "change-listener", {{"reason", error.what()}});
        }
        pollfd wake{m_wake[0], POLLIN, 0};
        ::poll(&wake, 1, 1000);
    }
}

// Waits for notifications until the connection breaks (true: reconnect) or
// the listener stops (false).
bool CChangeListener::Serve(pg_conn* connection)
{
    while (!m_stop)
    {
        pollfd fds[2] = {{PQsocket(connection), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents != 0)
            return false;
        if (PQconsumeInput(connection) == 0)
            return true;
        bool any = false;
        while (PGnotify* note = PQnotifies(connection))
        {
            any = true;
            PQfreemem(note);
        }
        if (any)
            m_changed();
    }
    return false;
}

} // namespace vesk::service
