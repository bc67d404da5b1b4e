#include "protocol/support/CClientExchange.h"

#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CRegisterFormRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"
#include "protocol/CUnregisterRequestMessage.h"

namespace vesk::test
{
namespace
{
struct SKindInfo
{
    const char* action;
    const char* className;
    int statusBase;
};

const SKindInfo& Info(CClientExchange::EKind kind)
{
    static const SKindInfo kInfo[] = {
        {"installForm", "CRegisterFormRequestMessage", 600},
        {"installConfirm", "CInstallConfirmRequestMessage", 500},
        {"createSession", "CSessionIDRequestMessage", 400},
        {"getMessages", "CHeadlinesUpdatesRequestMessage", 200},
        {"unregister", "CUnregisterRequestMessage", 300},
    };
    return kInfo[kind];
}
} // namespace

const std::vector<CClientExchange::EKind>& CClientExchange::All()
{
    static const std::vector<EKind> kAll = {InstallForm, InstallConfirm, CreateSession, GetMessages,
                                            Unregister};
    return kAll;
}

CClientExchange::CClientExchange(EKind kind, std::string confirmBody)
    : m_kind(kind), m_confirmBody(std::move(confirmBody))
{
}

CClientExchange::~CClientExchange() = default;

int CClientExchange::Run()
{
    m_message = Make();
    // The form is the one exchange that reads without sending anything.
    return m_message->RetrieveMessages(m_kind != InstallForm, true);
}

std::string CClientExchange::Page() const
{
    if (const auto* form =
            dynamic_cast<const common::CRegisterFormRequestMessage*>(m_message.get()))
        return form->GetHtml();
    if (const auto* confirm =
            dynamic_cast<const common::CInstallConfirmRequestMessage*>(m_message.get()))
        return confirm->GetHtml();
    return "";
}

const char* CClientExchange::Action() const
{
    return Info(m_kind).action;
}

std::string CClientExchange::ParseFunction() const
{
    return std::string("vesk::common::") + Info(m_kind).className + "::ParseRetrieveMessage";
}

int CClientExchange::StatusBase() const
{
    return Info(m_kind).statusBase;
}

std::unique_ptr<common::CRequestMessageBase> CClientExchange::Make() const
{
    switch (m_kind)
    {
    case InstallForm:
        return std::make_unique<common::CRegisterFormRequestMessage>();
    case InstallConfirm:
        return std::make_unique<common::CInstallConfirmRequestMessage>(FormTarget(), m_confirmBody,
                                                                       FormHeader());
    case CreateSession:
        return std::make_unique<common::CSessionIDRequestMessage>();
    case GetMessages:
        return std::make_unique<common::CHeadlinesUpdatesRequestMessage>();
    case Unregister:
        return std::make_unique<common::CUnregisterRequestMessage>();
    }
    return nullptr;
}

} // namespace vesk::test
