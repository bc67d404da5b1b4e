#include "window/CAboutWindow.h"

#include "VeskUserVersion.h"
#include "controls/CText.h"
#include "text/CClientStrings.h"
#include "window/CDialogUnits.h"
#include "window/CWindowBase.h"

#include <QPainter>
#include <QPushButton>

namespace vesk::client
{
namespace
{
// Centres a child horizontally, keeping its vertical place.
void CentreHorizontally(QWidget* child, int dialogWidth)
{
    child->move((dialogWidth - child->width()) / 2, child->y());
}
} // namespace

CAboutWindow::CAboutWindow(QWidget* parent)
    : QDialog(parent), m_version(new CText(this)), m_notice(new CText(this)),
      m_ok(new QPushButton(tr("OK"), this))
{
    setWindowTitle(tr("About VESK!"));
    setObjectName(QStringLiteral("aboutWindow"));
    const QSize size = CDialogUnits::ToPixels(QSize(184, 78));
    setFixedSize(size);
    m_version->setObjectName(QStringLiteral("versionLine"));
    // The release number as the package and "vesk --version" show it; the
    // engine sends the same numbers padded ("1.05.005") to the service.
    m_version->setText(tr("Version: %1").arg(QStringLiteral(VESK_USER_VERSION)));
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setGeometry(CDialogUnits::ToPixels(QRect(7, 10, 170, 10)));
    m_notice->setObjectName(QStringLiteral("noticeLine"));
    m_notice->setText(CClientStrings::Get(CClientStrings::Notice));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setGeometry(CDialogUnits::ToPixels(QRect(7, 26, 170, 20)));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_ok->setGeometry(CDialogUnits::ToPixels(QRect(67, 55, 50, 14)));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    for (QWidget* child : {static_cast<QWidget*>(m_version), static_cast<QWidget*>(m_notice),
                           static_cast<QWidget*>(m_ok)})
        CentreHorizontally(child, size.width());
}

QString CAboutWindow::VersionLine() const
{
    return m_version->text();
}

QString CAboutWindow::NoticeLine() const
{
    return m_notice->text();
}

void CAboutWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CWindowBase::BackgroundColour());
}

} // namespace vesk::client
