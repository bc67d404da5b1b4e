#include "window/CStatusBarControl.h"

#include <QLabel>

namespace vesk::client
{

CStatusBarControl::CStatusBarControl(QWidget* parent) : QStatusBar(parent), m_pane(new QLabel(this))
{
    setSizeGripEnabled(false);
    setObjectName(QStringLiteral("statusBar"));
    m_pane->setObjectName(QStringLiteral("statusPane"));
    m_pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pane->setIndent(3);
    addWidget(m_pane, 1);
    setAutoFillBackground(true);
}

void CStatusBarControl::SetPaneText(const QString& text)
{
    m_pane->setText(text);
}

QString CStatusBarControl::PaneText() const
{
    return m_pane->text();
}

} // namespace vesk::client
