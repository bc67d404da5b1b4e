#pragma once

namespace vesk::client
{

// Command ids of the buttons, links and tray menu items.
enum CommandId : int
{
    CmdReserveFlight = 32784,
    CmdReserveCar = 32785,
    CmdReserveHotel = 32786,
    CmdReserveCruise = 32787,
    CmdWebCheckIn = 32788,
    CmdFlightTracker = 32789,
    CmdTextAlerts = 32790,
    CmdLarkmoorWeb = 32791,
    CmdFlyerClub = 32792,
    CmdTellAFriend = 32793,
    CmdEnableSound = 32794,
    CmdOpen = 32795,
    CmdExit = 32796,
    CmdConnectNow = 32799,
    CmdProxySettings = 32801,
    CmdAutostart = 32802,
    CmdPreferences = 32803,
};

// Controls of the main window that are not commands.
enum ControlId : int
{
    CtlBrowserPlaceholder = 1006,
    CtlUpdateRegistration = 1008,
    CtlAbout = 1009,
    CtlHelp = 1010,
    CtlTrayIcon = 1013,
    CtlHeadlineControl = 1014,
    CtlProgramImage = 1021,
    CtlLogoLink = 1025,
    CtlStatusBar = 59393,
    CtlStatusPane = 111,
};

// Icon resources of the tray and the window.
enum IconId : int
{
    IconNone = 0,
    IconNormal = 152,
    IconNewHeadlines = 153,
    IconAttention = 154,
    IconProgram = 32512,
};

// Navigation modes of the headline browser control.
enum NavigationMode : int
{
    NavNone = 0,
    NavRegistrationInProgress = 1,
    NavRegisterFormCommError = 2,
    NavConfirmInstallCommError = 3,
    NavRegistrationForm = 4,
    NavHeadlines = 5,
};

} // namespace vesk::client
