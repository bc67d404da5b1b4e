#include "links/CWebLinkCommands.h"

#include "ClientIds.h"
#include "diagnostics/CVeskLogger.h"
#include "engine/IEngine.h"
#include "links/CExternalBrowser.h"
#include "text/CClientStrings.h"

#include <QMessageBox>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

namespace vesk::client
{
using vesk::common::CInternetRequest;
using vesk::common::CVeskLogger;

namespace
{
// The web-link commands: request type and the text shown when it fails.
struct WebLinkRow
{
    int command;
    CInternetRequest::type type;
    const char* handler;
    const char* failure;
};

const WebLinkRow WebLinks[] = {
    {CmdReserveFlight, CInternetRequest::RESERVE_FLIGHT, "CMainWindow::OnClickReserveFlight",
     "Error opening the Larkmoor Zerazori flight reservation page."},
    {CmdReserveCar, CInternetRequest::RESERVE_CAR, "CMainWindow::OnClickReserveCar",
     "Error opening the Larkmoor Zerazori car reservation page."},
    {CmdReserveHotel, CInternetRequest::RESERVE_HOTEL, "CMainWindow::OnClickReserveHotel",
     "Error opening the Larkmoor Zerazori hotel reservation page."},
    {CmdReserveCruise, CInternetRequest::RESERVE_CRUISE, "CMainWindow::OnClickReserveCruise",
     "Error opening the Larkmoor Zerazori cruise reservation page."},
    {CmdWebCheckIn, CInternetRequest::WEB_CHECK_IN, "CMainWindow::OnClickWebCheckIn",
     "Error opening the Larkmoor Zerazori online check-in page."},
    {CmdFlightTracker, CInternetRequest::FLIGHT_TRACKER, "CMainWindow::OnClickFlightTracker",
     "Error opening the Larkmoor Zerazori flight status page."},
    {CmdTextAlerts, CInternetRequest::TEXT_ALERTS, "CMainWindow::OnClickTextAlerts",
     "Error opening the Larkmoor Zerazori text alerts page."},
    {CmdLarkmoorWeb, CInternetRequest::LARKMOOR_WEB, "CMainWindow::OnClickLMALogo",
     "Error opening the Larkmoor Zerazori home page."},
    {CmdFlyerClub, CInternetRequest::FLYER_CLUB, "CMainWindow::OnClickFlyerClub",
     "Error opening the Larkmoor Zerazori flyer club page."},
    {CmdTellAFriend, CInternetRequest::TELL_A_FRIEND, "CMainWindow::OnClickTellAFriend",
     "Error opening the 'Tell a Friend' window."},
    {CtlUpdateRegistration, CInternetRequest::UPDATE_REGISTRATION,
     "CMainWindow::OnClickUpdateRegistration",
     "Error opening the Larkmoor Zerazori registration update page."},
};

const WebLinkRow* FindRow(int commandId)
{
    const auto row =
        std::find_if(std::begin(WebLinks), std::end(WebLinks),
                     [commandId](const WebLinkRow& r) { return r.command == commandId; });
    return row == std::end(WebLinks) ? nullptr : row;
}

const WebLinkRow* FindRow(CInternetRequest::type type)
{
    const auto row = std::find_if(std::begin(WebLinks), std::end(WebLinks),
                                  [type](const WebLinkRow& r) { return r.type == type; });
    return row == std::end(WebLinks) ? nullptr : row;
}

// The pages whose address carries a session from the service.
bool NeedsSession(const WebLinkRow& row)
{
    return row.type == CInternetRequest::TELL_A_FRIEND ||
           row.type == CInternetRequest::UPDATE_REGISTRATION;
}

// Hands url to the browser, or tells the user that there is none.
CWebLinkCommands::Result Deliver(const std::string& url, QWidget* dialogParent)
{
    if (!url.empty())
    {
        CExternalBrowser::OpenWebAddress(QString::fromStdString(url));
        return CWebLinkCommands::Opened;
    }
    QMessageBox::warning(dialogParent, CClientStrings::Get(CClientStrings::Title),
                         CClientStrings::Get(CClientStrings::UnableToConnect));
    return CWebLinkCommands::Unavailable;
}

// Logs and shows the error in flight.
CWebLinkCommands::Result Fail(const WebLinkRow& row, QWidget* dialogParent)
{
    CVeskLogger(row.handler).LogException("%s", row.failure);
    QMessageBox::critical(dialogParent, CClientStrings::Get(CClientStrings::Title),
                          QString::fromLatin1(row.failure));
    return CWebLinkCommands::Failed;
}
} // namespace

CWebLinkCommands::CWebLinkCommands(vesk::common::EngineAccessor engine, QWidget* window)
    : QObject(window), m_engine(engine), m_window(window), m_sessions(engine)
{
    connect(&m_sessions, &CLinkSessionLookup::Answered, this, &CWebLinkCommands::OnSessionAnswered);
}

CWebLinkCommands::Result CWebLinkCommands::Open(int commandId)
{
    const WebLinkRow* row = FindRow(commandId);
    if (row == nullptr)
        return NotALink;
    if (NeedsSession(*row))
    {
        // A second click while the answer is pending is not a second
        // exchange.
        m_sessions.Start(row->type);
        return Pending;
    }
    try
    {
        return Told(Deliver(m_engine().GetInternetRequestURL(row->type), DialogParent()));
    }
    catch (...)
    {
        return Fail(*row, DialogParent());
    }
}

bool CWebLinkCommands::IsPending(int commandId) const
{
    const WebLinkRow* row = FindRow(commandId);
    return row != nullptr && m_sessions.IsPending(row->type);
}

void CWebLinkCommands::OnSessionAnswered(const CLinkSessionLookup::SAnswer& answer)
{
    const WebLinkRow* row = FindRow(answer.type);
    if (row == nullptr)
        return;
    Result result = Failed;
    try
    {
        if (answer.error)
            std::rethrow_exception(answer.error);
        result = Told(Deliver(answer.address.toStdString(), DialogParent()));
    }
    catch (...)
    {
        result = Fail(*row, DialogParent());
    }
    Q_EMIT Finished(row->command, result);
}

QWidget* CWebLinkCommands::DialogParent() const
{
    return m_window != nullptr && m_window->isVisible() ? m_window : nullptr;
}

CWebLinkCommands::Result CWebLinkCommands::Told(Result result)
{
    if (result == Unavailable)
        Q_EMIT LinkUnavailable();
    return result;
}

} // namespace vesk::client
