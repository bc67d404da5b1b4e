#pragma once

#include "VeskExport.h"
#include "protocol/CInternetRequest.h"

#include <string>

namespace vesk::common
{

// The one object through which the desktop client drives the engine: it
// owns the polling, headline-refresh and install-confirmation threads and
// the current page, and reports every change through IClient.
class VESK_EXPORT CEngine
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

    enum RegisterProcessState
    {
        RequestingRegisterForm = 1,
        RegisterFormReady = 2,
        RegisterFormSent = 3,
        RegisterSucceeded = 4,
        RegisterFailed = 5,
        RequestRegisterFormCommError = 6,
        ConfirmInstallCommError = 7,
    };

    static CEngine& Instance();

    void StartEngine(IClient* client);
    void StopEngine();
    std::string GetHTML() const;
    void ClearNewMessageState();
    void PollServer();
    // resource: the path of the form's target URL from its first "/" on;
    // postData: the submitted body; extra is not used.
    void ConfirmInstallation(const std::string& resource, const std::string& postData,
                             const std::string& extra);
    static std::string GetInternetRequestURL(CInternetRequest::type type);
    std::string GetInternetRequestURLWithSessionID(CInternetRequest::type type,
                                                   const std::string& url);

    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

private:
    CEngine();
    ~CEngine();
    // The rest of the engine's state is added by its implementation.
};

} // namespace vesk::common
