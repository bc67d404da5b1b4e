#pragma once

#include "VeskExport.h"
#include "engine/IClientSettings.h"
#include "protocol/CInternetRequest.h"

#include <string>
#include <vector>

namespace vesk::common
{

// What the desktop client asks of the engine. CEngine is the program's
// engine; the client's tests put a driven stand-in in its place.
class VESK_EXPORT IEngine
{
public:
    // Implemented by the client. The engine calls these on its own threads
    // (AsyncOnHeadlineChange also on the thread that calls StartEngine) and
    // holds no engine lock meanwhile, so an implementation may call GetHTML.
    class IClient
    {
    public:
        virtual ~IClient() = default;
        virtual void AsyncOnHeadlineChange(bool newHeadlines) = 0;
        virtual void AsyncSetNormalState() = 0;
        virtual void AsyncSetNewMessageState() = 0;
        virtual void AsyncSetHeadlineErrorState() = 0;
        virtual void AsyncSetCommErrorState() = 0;
        virtual void AsyncSetUpdateReady() = 0;
        virtual void AsyncNotRegistered() = 0;
        virtual void AsyncRequestRegisterForm() = 0;
        virtual void AsyncRegisterFormReady() = 0;
        virtual void AsyncRegisterFormSent() = 0;
        virtual void AsyncRegisterSucceed() = 0;
        virtual void AsyncRegisterFail() = 0;
        virtual void AsyncRequestRegisterFormCommError() = 0;
        virtual void AsyncConfirmInstallCommError() = 0;
    };

    virtual ~IEngine() = default;

    virtual void StartEngine(IClient* client) = 0;
    virtual void StopEngine() = 0;
    virtual std::string GetHTML() const = 0;
    // The display texts of the headlines that the last headline change
    // brought, in display order; set before AsyncOnHeadlineChange(true).
    virtual std::vector<std::string> GetNewHeadlineTexts() const = 0;
    virtual void ClearNewMessageState() = 0;
    virtual void PollServer() = 0;
    // The system's network state, as the client learns it. While the network
    // is down a poll that falls due waits for it (at most until the next
    // anchored time) and a poll that fails is not shown as an error. True
    // when the network's return started a poll: one was waiting, or the
    // last one failed.
    virtual bool SetNetworkAvailable(bool /*available*/) { return false; }
    // After the system slept: polls as PollServer does (the schedule stays)
    // when the last successful poll is older than the polling interval,
    // once the network is there. True when a poll was started or waits for
    // the network.
    virtual bool PollServerIfStale() { return false; }
    // After the system slept: the headlines are re-evaluated for the current
    // time now, not at the next refresh, and the polling thread measures its
    // wait to the next anchored time again from the clock (its own wait stood
    // still during the sleep).
    virtual void ResyncWithClock() {}
    // resource: the path of the form's target URL from its first "/" on;
    // postData: the submitted body; extra is not used.
    virtual void ConfirmInstallation(const std::string& resource, const std::string& postData,
                                     const std::string& extra) = 0;
    virtual std::string GetInternetRequestURL(CInternetRequest::type type) const = 0;
    virtual std::string GetInternetRequestURLWithSessionID(CInternetRequest::type type,
                                                           const std::string& url) = 0;
    // The user's settings and the installation's folders as the client
    // reads and writes them.
    virtual IClientSettings& Settings() = 0;
};

// How the client reaches its engine: called at each use, so that the engine
// is built at its first use, inside the client's handling of a failed start.
using EngineAccessor = IEngine& (*)();

} // namespace vesk::common
