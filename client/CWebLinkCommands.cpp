#include "CWebLinkCommands.h"

#include "CClientStrings.h"
#include "CExternalBrowser.h"
#include "ClientIds.h"
#include "diagnostics/CVeskLogger.h"
#include "engine/IEngine.h"

#include <QMessageBox>
#include <algorithm>
#include <iterator>
#include <string>

namespace vesk::client
{
using vesk::common::CInternetRequest;
using vesk::common::CVeskLogger;
using vesk::common::IEngine;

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
} // namespace

CWebLinkCommands::Result CWebLinkCommands::Open(int commandId, IEngine& engine,
                                                QWidget* dialogParent)
{
    const auto row =
        std::find_if(std::begin(WebLinks), std::end(WebLinks),
                     [commandId](const WebLinkRow& r) { return r.command == commandId; });
    if (row == std::end(WebLinks))
        return NotALink;
    try
    {
        std::string url;
        if (row->type == CInternetRequest::TELL_A_FRIEND ||
            row->type == CInternetRequest::UPDATE_REGISTRATION)
            url = engine.GetInternetRequestURLWithSessionID(row->type, std::string());
        else
            url = engine.GetInternetRequestURL(row->type);
        if (!url.empty())
        {
            CExternalBrowser::OpenWebAddress(QString::fromStdString(url));
            return Opened;
        }
        QMessageBox::warning(dialogParent, CClientStrings::Get(CClientStrings::Title),
                             CClientStrings::Get(CClientStrings::UnableToConnect));
        return Unavailable;
    }
    catch (...)
    {
        CVeskLogger(row->handler).LogException("%s", row->failure);
        QMessageBox::critical(dialogParent, CClientStrings::Get(CClientStrings::Title),
                              QString::fromLatin1(row->failure));
        return Failed;
    }
}

} // namespace vesk::client
