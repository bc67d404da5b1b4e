#pragma once

#include <httplib.h>

#include <sys/socket.h>

namespace vesk::service
{

// An HTTP library server whose listening socket takes a long queue of
// connections. The library listens with a queue of five; connections that
// wait for their first bytes (TCP_DEFER_ACCEPT) sit in that queue, so a
// handful of silent clients would otherwise make the kernel drop the SYN of
// a real one, which then retries only after a second or more.
template <class TServer> class CWideBacklogServer : public TServer
{
public:
    using TServer::TServer;

    // Call after binding: listening again only changes the queue's length.
    void WidenBacklog() { ::listen(this->svr_sock_, SOMAXCONN); }
};

} // namespace vesk::service
