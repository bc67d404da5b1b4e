#include "window/CMainWindowControls.h"

#include "ClientIds.h"
#include "controls/CButtonImage.h"
#include "controls/CHyperLinkImage.h"
#include "controls/CHyperLinkText.h"
#include "controls/CStaticImage.h"
#include "diagnostics/CVeskLogger.h"
#include "keyboard/CFocusChain.h"
#include "text/CClientStrings.h"
#include "window/CDialogUnits.h"

#include <QPainter>
#include <algorithm>
#include <iterator>
#include <map>
#include <qdrawutil.h>
#include <utility>
#include <vector>

namespace vesk::client
{
using vesk::common::CVeskLogger;

namespace
{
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
} // namespace

CMainWindowControls::CMainWindowControls(QWidget& window) : QObject(&window), m_window(window) {}

bool CMainWindowControls::Create()
{
    CVeskLogger log("CMainWindow::OnInitDialog");
    bool ok = true;
    m_programImage = new CStaticImage(&m_window);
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
        auto* link = new CHyperLinkText(&m_window);
        link->setObjectName(QString::fromLatin1(row.text));
        link->SetLink(CClientStrings::Label(row.id), QColor(0xFF, 0xFF, 0xFF), true);
        link->setToolTip(CClientStrings::Get(row.id));
        const int id = row.id;
        connect(link, &QAbstractButton::clicked, this, [this, id] { Q_EMIT Command(id); });
        *row.link = link;
    }
    PlaceTextLinks(links[0].place, links[1].place, links[2].place);

    m_logo = new CHyperLinkImage(&m_window);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setGeometry(CDialogUnits::ToPixels(QRect(226, 183, 73, 30)));
    m_logo->setToolTip(CClientStrings::Get(CtlLogoLink));
    connect(m_logo, &QAbstractButton::clicked, this, [this] { Q_EMIT Command(CmdLarkmoorWeb); });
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
        auto* button = new CButtonImage(&m_window);
        button->setObjectName(QStringLiteral("button%1").arg(row.command));
        button->setGeometry(CDialogUnits::ToPixels(row.place));
        button->setToolTip(CClientStrings::Get(row.command));
        button->setProperty("command", row.command);
        const int command = row.command;
        connect(button, &QAbstractButton::clicked, this,
                [this, command] { Q_EMIT Command(command); });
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

void CMainWindowControls::PlaceTextLinks(const QRect& update, const QRect& about, const QRect& help)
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

void CMainWindowControls::SetUpKeyboardAndNames(QWidget& page, QWidget& statusBar,
                                                CFocusChain& chain)
{
    m_programImage->setAccessibleName(CClientStrings::Label(CtlProgramImage));
    m_logo->setAccessibleName(CClientStrings::Label(CtlLogoLink));
    page.setAccessibleName(CClientStrings::Label(CtlHeadlineControl));
    std::vector<QWidget*> stops{m_updateRegistration, m_about, m_help, &page};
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
    chain.SetStops(stops);
    // A screen reader walks the children in the order they were made: they
    // go into the order they are seen, the program image first and the
    // status bar last (no two of them overlap).
    m_programImage->raise();
    for (QWidget* stop : stops)
        stop->raise();
    statusBar.raise();
}

void CMainWindowControls::Paint(const QWidget& page) const
{
    if (m_about == nullptr)
        return;
    QPainter painter(&m_window);
    painter.setPen(Qt::white);
    const auto divider = [&painter](const QWidget* left, const QWidget* right)
    {
        const int x = (left->geometry().right() + right->geometry().left()) / 2;
        painter.drawLine(x, left->y(), x, left->geometry().bottom());
    };
    divider(m_updateRegistration, m_about);
    divider(m_about, m_help);
    qDrawWinPanel(&painter, page.geometry().adjusted(-2, -2, 2, 2), m_window.palette(), false);
}

} // namespace vesk::client
