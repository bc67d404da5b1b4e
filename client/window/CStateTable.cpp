#include "window/CStateTable.h"

#include "ClientIds.h"
#include "text/CClientStrings.h"

#include <iterator>

namespace vesk::client
{

const CStateTable::Row& CStateTable::Of(State state)
{
    // In the order of State.
    static const Row rows[] = {
        {.handler = "CMainWindow::OnSetNormalState",
         .status = CClientStrings::Ready,
         .titleAsTip = true,
         .icon = IconNormal,
         .mode = NavHeadlines},
        {.handler = "CMainWindow::OnSetNewMessageState",
         .status = CClientStrings::NewHeadlines,
         .icon = IconNewHeadlines,
         .mode = NavHeadlines},
        {.handler = "CMainWindow::OnSetHeadlineErrorState",
         .status = CClientStrings::ErrorOccurred,
         .icon = IconAttention},
        {.handler = "CMainWindow::OnSetCommErrorState",
         .status = CClientStrings::CommunicationError,
         .icon = IconAttention},
        {.handler = "CMainWindow::OnSetVeskNotRegistered",
         .status = CClientStrings::NotRegistered,
         .icon = IconAttention,
         .mode = NavRegistrationInProgress},
        {.handler = "CMainWindow::OnSetRequestRegisterForm",
         .status = CClientStrings::RequestingRegistrationForm,
         .icon = IconAttention,
         .mode = NavRegistrationInProgress,
         .reload = true},
        // The icon stays as it is; the form is shown.
        {.handler = "CMainWindow::OnSetRegisterFormReady",
         .status = CClientStrings::Register,
         .mode = NavRegistrationForm,
         .reload = true,
         .show = true},
        {.handler = "CMainWindow::OnSetRegisterFormSent",
         .status = CClientStrings::Registering,
         .icon = IconAttention,
         .mode = NavRegistrationInProgress,
         .reload = true},
        {.handler = "CMainWindow::OnSetRegisterSucceed",
         .status = CClientStrings::CheckingForHeadlines,
         .icon = IconNormal,
         .mode = NavHeadlines,
         .reload = true},
        {.handler = "CMainWindow::OnSetRegisterFail",
         .status = CClientStrings::RegistrationFailed,
         .icon = IconAttention,
         .mode = NavRegistrationInProgress,
         .reload = true},
        {.handler = "CMainWindow::OnSetRequestRegisterFormCommError",
         .status = CClientStrings::CommunicationError,
         .icon = IconAttention,
         .mode = NavRegisterFormCommError,
         .reload = true},
        {.handler = "CMainWindow::OnSetInstallConfirmCommError",
         .status = CClientStrings::CommunicationError,
         .icon = IconAttention,
         .mode = NavConfirmInstallCommError,
         .reload = true},
    };
    static_assert(std::size(rows) == InstallConfirmCommError + 1);
    return rows[state];
}

} // namespace vesk::client
