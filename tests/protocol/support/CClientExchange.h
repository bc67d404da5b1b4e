#pragma once

#include "protocol/CRequestMessageBase.h"

#include <memory>
#include <string>
#include <vector>

namespace vesk::test
{

// The five exchanges of the client, each run with the arguments its callers
// use: the install form by GET, the others by POST, all over HTTPS.
class CClientExchange
{
public:
    enum EKind
    {
        InstallForm,
        InstallConfirm,
        CreateSession,
        GetMessages,
        Unregister,
    };

    static const std::vector<EKind>& All();

    // The install confirmation posts confirmBody to the sign-up form's
    // target; the other exchanges ignore it.
    explicit CClientExchange(EKind kind, std::string confirmBody = "");
    ~CClientExchange();

    CClientExchange(const CClientExchange&) = delete;
    CClientExchange& operator=(const CClientExchange&) = delete;

    // A new message of the kind, run once; transfer and parse failures are
    // thrown, server answers are returned as codes.
    int Run();

    // The page the last sign-up exchange brought (form, or error page).
    std::string Page() const;

    EKind Kind() const { return m_kind; }
    // The action the service files the request under ("getMessages").
    const char* Action() const;
    // The message's parse function, as its log lines name it.
    std::string ParseFunction() const;
    // What the exchange adds to the server's status to make its code.
    int StatusBase() const;

    static const char* FormTarget() { return "/vesk/confirm"; }
    static const char* FormHeader() { return "Content-Type: application/x-www-form-urlencoded"; }

private:
    std::unique_ptr<common::CRequestMessageBase> Make() const;

    EKind m_kind;
    std::string m_confirmBody;
    std::unique_ptr<common::CRequestMessageBase> m_message;
};

} // namespace vesk::test
