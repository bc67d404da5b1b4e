#include "desktop/CPreferencesDlg.h"

#include "desktop/CAutostart.h"
#include "text/CClientStrings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk::client
{

CPreferencesDlg::CPreferencesDlg(QWidget* parent)
    : QDialog(parent),
      m_autostart(new QCheckBox(CClientStrings::Get(CClientStrings::Autostart), this))
{
    setWindowTitle(CClientStrings::Get(CClientStrings::PreferencesTitle));
    setObjectName(QStringLiteral("preferences"));
    m_autostart->setObjectName(QStringLiteral("autostart"));
    m_autostart->setChecked(CAutostart::IsEnabled());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_autostart);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreferencesDlg::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CPreferencesDlg::Save()
{
    if (m_autostart->isChecked() != CAutostart::IsEnabled())
        m_applied = CAutostart::SetEnabled(m_autostart->isChecked());
    accept();
}

} // namespace vesk::client
