#include "CMainWindow.h"

#include "CAboutWindow.h"
#include "CAutostart.h"
#include "CButtonImage.h"
#include "CClientResources.h"
#include "CClientStrings.h"
#include "CClientTrace.h"
#include "CDesktopNotification.h"
#include "CDesktopSession.h"
#include "CDialogUnits.h"
#include "CEngineCallbacks.h"
#include "CExternalBrowser.h"
#include "CFocusChain.h"
#include "CHeadlineHTMLControl.h"
#include "CHyperLinkImage.h"
#include "CHyperLinkText.h"
#include "CKeyboardConventions.h"
#include "CNotificationSound.h"
#include "CProxySettingsDlg.h"
#include "CStaticImage.h"
#include "CStatusBarControl.h"
#include "CTaskbarNotificationIcon.h"
#include "CTaskbarNotificationMenu.h"
#include "CTranslation.h"
#include "CTrayHostWait.h"
#include "CWebLinkCommands.h"
#include "CWindowActivation.h"
#include "ClientIds.h"
#include "diagnostics/CVeskLogger.h"
#include <QAction>
#include <QShowEvent>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <iterator>
#include <map>
#include <qdrawutil.h>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::client
{
using vesk::common::CInternetRequest;
using vesk::common::CVeskLogger;
using vesk::common::SeverityNote;

namespace
{
// The configuration's notice about a damaged settings file, in English.
constexpr const char* kSettingsResetNotice =
    QT_TRANSLATE_NOOP("vesk::client::CMainWindow",
                      "Some saved settings were damaged and have been reset; see the log.");
static_assert(std::string_view(kSettingsResetNotice) ==
              vesk::common::IClientSettings::DamagedNotice);

// The image buttons in the order their images are loaded.
struct ButtonRow
{
    int command;
    QRect place; // dialog units
    int normal, pressed, focused;
    const char* failure;
};

// clang-format off
const ButtonRow Buttons[] = {
    {CmdReserveFlight, {249, 29, 81, 14}, 508, 510, 509, "Could not load RESERVE FLIGHT button images"},
    {CmdReserveCar, {249, 50, 81, 14}, 488, 496, 491, "Could not load RESERVE CAR button images"},
    {CmdReserveCruise, {249, 92, 81, 14}, 489, 497, 492, "Could not load RESERVE CRUISE button images"},
    {CmdReserveHotel, {249, 71, 81, 14}, 499, 501, 500, "Could not load RESERVE HOTEL button images"},
    {CmdFlightTracker, {249, 134, 81, 14}, 502, 504, 503, "Could not load FLIGHT TRACKER button images"},
    {CmdWebCheckIn, {249, 113, 81, 14}, 505, 507, 506, "Could not load WEB CHECK-IN button images"},
    {CmdTextAlerts, {249, 155, 81, 14}, 514, 516, 515, "Could not load TEXT ALERTS button images"},
    {CmdLarkmoorWeb, {2, 200, 57, 14}, 490, 498, 493, "Could not load LARKMOOR WEB button images"},
    {CmdFlyerClub, {77, 200, 57, 14}, 511, 513, 512, "Could not load FLYER CLUB button images"},
    {CmdTellAFriend, {152, 200, 57, 14}, 517, 519, 518, "Could not load TELL A FRIEND button images"},
};
// clang-format on

constexpr int Unchanged = -1;
constexpr int StatusBarHeight = 20;
} // namespace

// One row of the client state table: what a state of the engine shows.
struct CMainWindow::StateRow
{
    const char* handler;     // the handler's name in the trace and the log
    int status;              // string id
    bool titleAsTip = false; // tooltip is the window title, else the status text
    int icon = Unchanged;
    int mode = Unchanged; // navigation mode
    bool reload = false;
    bool show = false;
};

CMainWindow::CMainWindow(vesk::common::EngineAccessor engine, QWidget* parent)
    : CWindowBase(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_engine(engine), m_callbacks(std::make_unique<CEngineCallbacks>(*this)),
      m_trayMenu(std::make_unique<CTaskbarNotificationMenu>()),
      m_trayIcon(std::make_unique<CTaskbarNotificationIcon>()),
      m_sound(std::make_unique<CNotificationSound>()),
      m_notification(std::make_unique<CDesktopNotification>()),
      m_focusChain(new CFocusChain(*this)), m_session(new CDesktopSession(*m_notification, this)),
      m_webLinks(new CWebLinkCommands(engine, this)), m_trayWait(new CTrayHostWait(this)),
      m_activation(new CWindowActivation(*this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setFixedSize(CDialogUnits::ToPixels(QSize(335, 236)));
    connect(m_trayMenu.get(), &CTaskbarNotificationMenu::Command, this, &CMainWindow::OnCommand,
            Qt::QueuedConnection);
    connect(m_trayMenu.get(), &QMenu::aboutToShow, this, &CMainWindow::ShowTaskbarNotificationMenu);
    connect(m_trayIcon.get(), &CTaskbarNotificationIcon::Activated, this,
            &CMainWindow::OnTaskbarNotificationCallback, Qt::QueuedConnection);
    connect(m_notification.get(), &CDesktopNotification::Clicked, this,
            [this] { OnCommand(CmdOpen); });
    connect(m_webLinks, &CWebLinkCommands::LinkUnavailable, this, &CMainWindow::OnSetNormalState,
            Qt::QueuedConnection);
    // No tray host came: the window is the only way in.
    connect(m_trayWait, &CTrayHostWait::TimedOut, this,
            [this]
            {
                if (!m_shutDown && !m_shownOnce)
                    ShowAndRestore();
            });
}

CMainWindow::~CMainWindow()
{
    // Nothing the engine still sends reaches the window from here on, and
    // an engine left running stops before the callbacks it holds go.
    m_callbacks->Detach();
    if (m_engineStarted && !m_shutDown)
    {
        try
        {
            m_engine().StopEngine();
        }
        catch (...)
        {
            CVeskLogger("CMainWindow::~CMainWindow").LogException();
        }
    }
    qApp->removeEventFilter(this);
}

bool CMainWindow::OnInitDialog()
{
    setWindowIcon(CClientResources::Icon(IconProgram));
    setWindowTitle(CClientStrings::Get(CClientStrings::Title));
    m_guiFailure = !CreateControls();
    if (!m_guiFailure)
        m_guiFailure = !LoadControlImages();
    if (!m_guiFailure)
        SetUpKeyboardAndNames();
    CreateTrayIcon();
    RestorePosition();
    m_soundEnabled = m_engine().Settings().GetAudibleNotification();
    qApp->installEventFilter(this);
    qApp->installEventFilter(new CKeyboardConventions(this));
    if (m_guiFailure)
    {
        const char* text = QT_TR_NOOP(
            "Critical VESK! GUI components failed to initialize. Program shutting down.");
        CVeskLogger("CMainWindow::OnInitDialog").LogEvent("%s\n", text);
        ShowError(tr(text));
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
    StartEngine();
    return m_engineStarted;
}

bool CMainWindow::CreateControls()
{
    m_headlineControl = new CHeadlineHTMLControl(m_engine, this);
    connect(m_headlineControl, &CHeadlineHTMLControl::Initialized, this,
            &CMainWindow::OnHeadlineControlInitialized);
    connect(m_headlineControl, &CHeadlineHTMLControl::LinkUnavailable, this,
            &CMainWindow::OnSetNormalState, Qt::QueuedConnection);
    bool ok = m_headlineControl->Create(CDialogUnits::ToPixels(QRect(5, 35, 240, 135)),
                                        CtlHeadlineControl);
    if (!ok)
        CVeskLogger("CMainWindow::OnInitDialog").LogEvent("Could not create headline control");
    m_statusBar = new CStatusBarControl(this);
    m_statusBar->setGeometry(0, height() - StatusBarHeight, width(), StatusBarHeight);
    return ok;
}

bool CMainWindow::LoadControlImages()
{
    CVeskLogger log("CMainWindow::OnInitDialog");
    bool ok = true;
    m_programImage = new CStaticImage(this);
    m_programImage->setGeometry(CDialogUnits::ToPixels(QRect(2, 2, 15, 13)));
    if (!m_programImage->LoadBitmap(494))
    {
        ok = false;
        log.LogEvent("Could not load VESK! image");
    }

    const struct
    {
        CHyperLinkText** link;
        int id;
        const char* text;
        QRect place;
    } links[] = {
        {&m_updateRegistration, CtlUpdateRegistration, "Update Registration", {206, 1, 68, 10}},
        {&m_about, CtlAbout, "About", {282, 1, 22, 10}},
        {&m_help, CtlHelp, "Help", {312, 1, 17, 10}}};
    for (const auto& row : links)
    {
        auto* link = new CHyperLinkText(this);
        link->setObjectName(QString::fromLatin1(row.text));
        link->SetLink(CClientStrings::Label(row.id), QColor(0xFF, 0xFF, 0xFF), true);
        link->setToolTip(CClientStrings::Get(row.id));
        const int id = row.id;
        connect(link, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
        *row.link = link;
    }
    PlaceTextLinks(links[0].place, links[1].place, links[2].place);

    m_logo = new CHyperLinkImage(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setGeometry(CDialogUnits::ToPixels(QRect(226, 183, 73, 30)));
    m_logo->setToolTip(CClientStrings::Get(CtlLogoLink));
    connect(m_logo, &QAbstractButton::clicked, this, [this] { OnCommand(CmdLarkmoorWeb); });
    if (!m_logo->LoadBitmap(495))
    {
        ok = false;
        log.LogEvent("Could not load Larkmoor Web image");
    }

    // The side column's buttons carry a glyph before the label.
    const auto placement = [](const ButtonRow& row)
    {
        return row.place.x() == Buttons[0].place.x() ? CButtonLabel::AfterGlyph
                                                     : CButtonLabel::Centred;
    };
    // The labels of the column, and those of the bottom row, share one size:
    // the largest at which every one of them fits.
    std::map<CButtonLabel::Placement, int> labelSize;
    for (const ButtonRow& row : Buttons)
    {
        CButtonLabel label;
        label.Set(CClientStrings::Label(row.command), placement(row));
        const int fitting = label.FittingSize(CDialogUnits::ToPixels(row.place).width());
        const auto [size, added] = labelSize.emplace(placement(row), fitting);
        if (!added)
            size->second = std::min(size->second, fitting);
    }
    for (std::size_t i = 0; i < std::size(Buttons); ++i)
    {
        const ButtonRow& row = Buttons[i];
        auto* button = new CButtonImage(this);
        button->setObjectName(QStringLiteral("button%1").arg(row.command));
        button->setGeometry(CDialogUnits::ToPixels(row.place));
        button->setToolTip(CClientStrings::Get(row.command));
        button->setProperty("command", row.command);
        const int command = row.command;
        connect(button, &QAbstractButton::clicked, this, [this, command] { OnCommand(command); });
        button->SetLabel(CClientStrings::Label(row.command), placement(row),
                         labelSize[placement(row)]);
        if (!button->LoadBitmaps(row.normal, row.pressed, row.focused))
        {
            ok = false;
            log.LogEvent("%s", row.failure);
        }
        m_buttons[i] = button;
    }
    return ok;
}

void CMainWindow::PlaceTextLinks(const QRect& update, const QRect& about, const QRect& help)
{
    // The links size themselves to their text; when the font is wider than
    // the layout planned, they move left so that they never overlap.
    const int gap = CDialogUnits::X(8);
    m_help->move(CDialogUnits::ToPixels(help).topLeft());
    m_about->move(std::min(CDialogUnits::X(about.x()), m_help->x() - gap - m_about->width()),
                  CDialogUnits::Y(about.y()));
    m_updateRegistration->move(
        std::min(CDialogUnits::X(update.x()), m_about->x() - gap - m_updateRegistration->width()),
        CDialogUnits::Y(update.y()));
}

void CMainWindow::SetUpKeyboardAndNames()
{
    m_programImage->setAccessibleName(CClientStrings::Label(CtlProgramImage));
    m_logo->setAccessibleName(CClientStrings::Label(CtlLogoLink));
    m_headlineControl->setAccessibleName(CClientStrings::Label(CtlHeadlineControl));
    std::vector<QWidget*> stops{m_updateRegistration, m_about, m_help, m_headlineControl};
    for (CHyperLinkText* link : {m_updateRegistration, m_about, m_help})
        link->setAccessibleName(link->text());
    // The side column top to bottom, then the bottom row left to right.
    std::vector<CButtonImage*> buttons(m_buttons.begin(), m_buttons.end());
    const int bottomRow = (*std::max_element(buttons.begin(), buttons.end(),
                                             [](const CButtonImage* a, const CButtonImage* b)
                                             { return a->y() < b->y(); }))
                              ->y();
    const auto place = [bottomRow](const CButtonImage* button)
    {
        const bool bottom = button->y() == bottomRow;
        return std::make_pair(bottom, bottom ? button->x() : button->y());
    };
    std::stable_sort(buttons.begin(), buttons.end(),
                     [&place](const CButtonImage* a, const CButtonImage* b)
                     { return place(a) < place(b); });
    for (CButtonImage* button : buttons)
    {
        button->setAccessibleName(CClientStrings::Label(button->property("command").toInt()));
        stops.push_back(button);
    }
    stops.push_back(m_logo);
    m_focusChain->SetStops(stops);
    // A screen reader walks the children in the order they were made: they
    // go into the order they are seen, the program image first and the
    // status bar last (no two of them overlap).
    m_programImage->raise();
    for (QWidget* stop : stops)
        stop->raise();
    m_statusBar->raise();
}

void CMainWindow::CreateTrayIcon()
{
    m_trayIcon->SetTooltip(windowTitle());
    m_trayIcon->SetIcon(IconNormal);
    m_trayIcon->Add(m_trayMenu.get());
    if (m_startHidden)
        m_trayWait->Start();
}

bool CMainWindow::TrayExpected() const
{
    return CTaskbarNotificationIcon::IsTrayAvailable() || m_trayWait->IsWaiting();
}

QPoint CMainWindow::ClampPosition(const QPoint& saved, const QSize& size, const QRect& desktop)
{
    const auto clamp = [](int value, int start, int extent, int span)
    {
        const int end = start + extent; // one past the desktop's last pixel
        if (value < start || value > end)
            return start;
        if (value > start && value > end - span)
            return end - span;
        return value;
    };
    return {clamp(saved.x(), desktop.x(), desktop.width(), size.width()),
            clamp(saved.y(), desktop.y(), desktop.height(), size.height())};
}

void CMainWindow::RestorePosition()
{
    const vesk::common::IClientSettings& config = m_engine().Settings();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen != nullptr ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    move(ClampPosition({config.GetMainWindowLeft(), config.GetMainWindowTop()},
                       frameGeometry().size(), desktop));
}

void CMainWindow::StartEngine()
{
    try
    {
        m_engine().StartEngine(m_callbacks.get());
        m_engineStarted = true;
        // A damaged settings file found at start: said once, over the status
        // pane for a while (the log has the details).
        const std::string notice = m_engine().Settings().TakeSettingsNotice();
        if (!notice.empty() && m_statusBar != nullptr)
            m_statusBar->showMessage(notice == kSettingsResetNotice
                                         ? tr(kSettingsResetNotice)
                                         : QString::fromStdString(notice),
                                     30000);
    }
    catch (...)
    {
        const char* text =
            QT_TR_NOOP("VESK! engine failed to initialize properly. Program shutting down.");
        CVeskLogger log("CMainWindow::OnInitDialog");
        log.LogException("%s\n", text);
        ShowError(tr(text));
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

bool CMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        ClearNewMessageState();
    return CWindowBase::event(event);
}

void CMainWindow::OnSetNormalState()
{
    ApplyState({.handler = "CMainWindow::OnSetNormalState",
                .status = CClientStrings::Ready,
                .titleAsTip = true,
                .icon = IconNormal,
                .mode = NavHeadlines});
}

void CMainWindow::OnSetNewMessageState()
{
    ApplyState({.handler = "CMainWindow::OnSetNewMessageState",
                .status = CClientStrings::NewHeadlines,
                .icon = IconNewHeadlines,
                .mode = NavHeadlines});
}

void CMainWindow::OnSetHeadlineErrorState()
{
    ApplyState({.handler = "CMainWindow::OnSetHeadlineErrorState",
                .status = CClientStrings::ErrorOccurred,
                .icon = IconAttention});
}

void CMainWindow::OnSetCommErrorState()
{
    ApplyState({.handler = "CMainWindow::OnSetCommErrorState",
                .status = CClientStrings::CommunicationError,
                .icon = IconAttention});
}

void CMainWindow::OnSetVeskNotRegistered()
{
    ApplyState({.handler = "CMainWindow::OnSetVeskNotRegistered",
                .status = CClientStrings::NotRegistered,
                .icon = IconAttention,
                .mode = NavRegistrationInProgress});
}

void CMainWindow::OnSetRequestRegisterForm()
{
    ApplyState({.handler = "CMainWindow::OnSetRequestRegisterForm",
                .status = CClientStrings::RequestingRegistrationForm,
                .icon = IconAttention,
                .mode = NavRegistrationInProgress,
                .reload = true});
}

void CMainWindow::OnSetRegisterFormReady()
{
    // The icon stays as it is; the form is shown (ShowSignUp).
    ApplyState({.handler = "CMainWindow::OnSetRegisterFormReady",
                .status = CClientStrings::Register,
                .mode = NavRegistrationForm,
                .reload = true,
                .show = true});
}

void CMainWindow::OnSetRegisterFormSent()
{
    ApplyState({.handler = "CMainWindow::OnSetRegisterFormSent",
                .status = CClientStrings::Registering,
                .icon = IconAttention,
                .mode = NavRegistrationInProgress,
                .reload = true});
}

void CMainWindow::OnSetRegisterSucceed()
{
    ApplyState({.handler = "CMainWindow::OnSetRegisterSucceed",
                .status = CClientStrings::CheckingForHeadlines,
                .icon = IconNormal,
                .mode = NavHeadlines,
                .reload = true});
}

void CMainWindow::OnSetRegisterFail()
{
    ApplyState({.handler = "CMainWindow::OnSetRegisterFail",
                .status = CClientStrings::RegistrationFailed,
                .icon = IconAttention,
                .mode = NavRegistrationInProgress,
                .reload = true});
}

void CMainWindow::OnSetRequestRegisterFormCommError()
{
    ApplyState({.handler = "CMainWindow::OnSetRequestRegisterFormCommError",
                .status = CClientStrings::CommunicationError,
                .icon = IconAttention,
                .mode = NavRegisterFormCommError,
                .reload = true});
}

void CMainWindow::OnSetInstallConfirmCommError()
{
    ApplyState({.handler = "CMainWindow::OnSetInstallConfirmCommError",
                .status = CClientStrings::CommunicationError,
                .icon = IconAttention,
                .mode = NavConfirmInstallCommError,
                .reload = true});
}

void CMainWindow::ApplyState(const StateRow& row)
{
    try
    {
        // The mode first, so that it holds even when a later step fails.
        if (row.mode != Unchanged)
            m_headlineControl->SetNavigationMode(row.mode);
        const QString status = CClientStrings::Get(row.status);
        SetStatusText(status);
        m_trayIcon->SetTooltip(row.titleAsTip ? windowTitle() : status);
        if (row.icon != Unchanged)
            m_trayIcon->SetIcon(row.icon);
        if (row.reload)
            ReloadPage();
        if (row.show)
            ShowSignUp();
        CClientTrace::Write(
            QStringLiteral("state %1 status=%2 tooltip=%3 icon=%4 mode=%5")
                .arg(QString::fromLatin1(row.handler), StatusText(), m_trayIcon->Tooltip())
                .arg(m_trayIcon->CurrentIconId())
                .arg(m_headlineControl->NavigationMode()));
    }
    catch (...)
    {
        CVeskLogger(row.handler).LogException();
    }
}

void CMainWindow::SetStatusText(const QString& text)
{
    if (m_statusBar != nullptr && !text.isEmpty())
        m_statusBar->SetPaneText(text);
}

QString CMainWindow::StatusText() const
{
    return m_statusBar != nullptr ? m_statusBar->PaneText() : QString();
}

void CMainWindow::ReloadPage()
{
    if (m_pageReady)
        m_headlineControl->Load(m_engine().GetHTML());
}

void CMainWindow::ShowAndRestore()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CMainWindow::ShowSignUp()
{
    if (!m_startHidden || m_shownOnce || !TrayExpected())
    {
        ShowAndRestore();
        return;
    }
    // A session start of an installation not signed up yet: the form waits
    // behind the attention icon instead of popping up at every login.
    m_trayIcon->SetIcon(IconAttention);
    m_session->AnnounceSignUp();
}

void CMainWindow::ClearNewMessageState()
{
    if (!m_engineStarted || m_shutDown)
        return;
    try
    {
        m_engine().ClearNewMessageState();
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::ClearNewMessageState").LogException();
    }
}

void CMainWindow::OnHeadlineControlInitialized()
{
    try
    {
        m_pageReady = true;
        ReloadPage();
        // Without a tray host the window is the only way in.
        const bool visible = !m_startHidden && m_engine().Settings().GetMainWindowState();
        if (visible || !TrayExpected())
            show();
        else
            hide();
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnHeadlineControlInitialized")
            .LogException("Exception caught in CMainWindow::OnHeadlineControlInitialized(NMHDR* "
                          "pNMHDR, LRESULT* pResult).");
    }
}

void CMainWindow::OnHeadlineChange(bool newHeadlines)
{
    try
    {
        ReloadPage();
        CClientTrace::Write(QStringLiteral("headlines new=%1").arg(newHeadlines ? 1 : 0));
        if (!newHeadlines)
            return;
        if (m_soundEnabled)
            m_sound->Play();
        m_notification->Show(CClientStrings::Get(CClientStrings::NewHeadlines),
                             CDesktopNotification::HeadlineBody(m_engine().GetNewHeadlineTexts()));
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnHeadlineChange").LogException();
    }
}

void CMainWindow::OnTaskbarNotificationCallback(QSystemTrayIcon::ActivationReason reason)
{
    try
    {
        switch (reason)
        {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            QMetaObject::invokeMethod(
                this, [this] { OnCommand(CmdOpen); }, Qt::QueuedConnection);
            ClearNewMessageState();
            break;
        case QSystemTrayIcon::MiddleClick:
            ClearNewMessageState();
            break;
        default:
            // The menu's own opening clears the state (ShowTaskbarNotificationMenu).
            break;
        }
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnTaskbarNotificationCallback")
            .LogException("Exception caught in CMainWindow::OnTaskbarNotificationCallback(WPARAM "
                          "wParam, LPARAM lParam).");
    }
}

void CMainWindow::ShowTaskbarNotificationMenu()
{
    ClearNewMessageState();
    m_trayMenu->UpdateStates(m_soundEnabled, m_trayIcon->CurrentIconId(), !m_proxyDialog.isNull());
    m_trayMenu->SetAutostartChecked(CAutostart::IsEnabled());
    CClientTrace::Write(QStringLiteral("menu sound=%1 connect=%2 proxy=%3 autostart=%4 items=%5")
                            .arg(m_soundEnabled)
                            .arg(m_trayMenu->Action(CmdConnectNow)->isEnabled())
                            .arg(m_trayMenu->Action(CmdProxySettings)->isEnabled())
                            .arg(m_trayMenu->Action(CmdAutostart)->isChecked())
                            .arg(m_trayMenu->ItemTexts()));
}

void CMainWindow::OnCommand(int commandId)
{
    switch (commandId)
    {
    case CtlAbout:
        OnClickAbout();
        break;
    case CtlHelp:
        OnClickHelp();
        break;
    case CmdEnableSound:
        OnClickEnableSound();
        break;
    case CmdConnectNow:
        OnClickConnectNow();
        break;
    case CmdOpen:
        ShowAndRestore();
        break;
    case CmdExit:
        OnClickExit();
        break;
    case CmdProxySettings:
        OnClickProxySettings();
        break;
    case CmdAutostart:
        m_session->ToggleAutostart(isVisible() ? this : nullptr);
        break;
    case CmdPreferences:
        m_session->ShowPreferences(isVisible() ? this : nullptr);
        break;
    default:
        m_webLinks->Open(commandId);
        break;
    }
}

void CMainWindow::OnClickAbout()
{
    CAboutWindow about(this);
    about.exec();
}

void CMainWindow::OnClickHelp()
{
    if (m_helpUnavailable)
        return;
    try
    {
        // The manual sits beside the configured help file name, as HTML.
        const QFileInfo configured(QString::fromStdString(m_engine().Settings().GetHelpFilename()));
        const QString manual = configured.path() + QLatin1Char('/') +
                               configured.completeBaseName() + QStringLiteral(".html");
        if (!QFileInfo(manual).isFile())
        {
            m_helpUnavailable = true;
            return;
        }
        CExternalBrowser::OpenLocalFile(CTranslation::Localized(manual));
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnClickHelp")
            .LogException("CMainWindow::OnClickHelp() failure opening Vesk! help window.");
        ShowError(tr("Error opening Vesk! help window."));
    }
}

void CMainWindow::OnClickEnableSound()
{
    try
    {
        m_soundEnabled = !m_soundEnabled;
        if (!m_engine().Settings().SetAudibleNotification(m_soundEnabled))
            ShowError(tr("Error saving 'audible notification' perference."));
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnClickEnableSound")
            .LogException("Error saving 'audible notification' change.");
        ShowError(tr("Error saving 'audible notification' perference."));
    }
}

void CMainWindow::OnClickConnectNow()
{
    try
    {
        m_engine().PollServer();
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnClickConnectNow")
            .LogException("failure during call to CEngine::KickoffServiceAgent().");
        ShowError(tr("Error waking agent thread."));
    }
}

void CMainWindow::OnClickProxySettings()
{
    if (m_proxyDialog)
        return;
    CProxySettingsDlg dialog(m_engine().Settings(), this);
    m_proxyDialog = &dialog;
    if (dialog.exec() == QDialog::Accepted)
        CHeadlineHTMLControl::ApplyProxySettings(m_engine().Settings());
}

void CMainWindow::OnClickExit()
{
    try
    {
        ShutdownVesk(false);
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::OnClickExit")
            .LogException("failure during call to CMainWindow::ShutdownVesk().");
        ShowError(tr("Error shutting down."));
    }
}

void CMainWindow::ActivateFromOtherInstance(const QString& startupId)
{
    ShowAndRestore();
    m_activation->Activate(startupId);
}

void CMainWindow::ShutdownVesk(bool fEndSession)
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    try
    {
        m_engine().StopEngine();
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::ShutdownVesk")
            .LogException("CMainWindow::ShutdownVesk(bool fEndSession) failed during call to "
                          "CEngine::StopEngine().");
    }
    try
    {
        vesk::common::IClientSettings& config = m_engine().Settings();
        if (!m_startHidden || m_shownOnce)
            config.SetMainWindowState(isVisible());
        config.SetMainWindowLeft(frameGeometry().left());
        config.SetMainWindowTop(frameGeometry().top());
    }
    catch (...)
    {
        CVeskLogger("CMainWindow::ShutdownVesk")
            .LogException("Could not save window state on exit.");
    }
    m_trayIcon->Remove();
    if (!fEndSession)
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    CVeskLogger("CMainWindow::ShutdownVesk", SeverityNote).LogEvent("Exiting application\n");
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click anywhere in the window counts as the user having seen the
    // new headlines.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        ClearNewMessageState();
    return CWindowBase::eventFilter(watched, event);
}

void CMainWindow::closeEvent(QCloseEvent* event)
{
    // The quit that follows the shutdown closes the windows: let it.
    if (m_shutDown)
    {
        event->accept();
        return;
    }
    event->ignore();
    // Without a notification area nothing would bring the window back:
    // closing it ends the program, as Exit does.
    if (!CTaskbarNotificationIcon::IsTrayAvailable())
    {
        OnClickExit();
        return;
    }
    hide();
    m_session->AnnounceKeepsRunning();
}

void CMainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The tray menu, also where there is no tray.
    m_trayMenu->popup(event->globalPos());
}

bool CMainWindow::focusNextPrevChild(bool next)
{
    return m_focusChain->Move(next) || CWindowBase::focusNextPrevChild(next);
}

void CMainWindow::showEvent(QShowEvent* event)
{
    m_shownOnce = true;
    CWindowBase::showEvent(event);
}

void CMainWindow::paintEvent(QPaintEvent* event)
{
    CWindowBase::paintEvent(event);
    if (m_about == nullptr || m_headlineControl == nullptr)
        return;
    QPainter painter(this);
    painter.setPen(Qt::white);
    const auto divider = [&painter](const QWidget* left, const QWidget* right)
    {
        const int x = (left->geometry().right() + right->geometry().left()) / 2;
        painter.drawLine(x, left->y(), x, left->geometry().bottom());
    };
    divider(m_updateRegistration, m_about);
    divider(m_about, m_help);
    qDrawWinPanel(&painter, m_headlineControl->geometry().adjusted(-2, -2, 2, 2), palette(), false);
}

void CMainWindow::ShowError(const QString& text)
{
    QMessageBox::critical(isVisible() ? this : nullptr, windowTitle(), text);
}

} // namespace vesk::client
