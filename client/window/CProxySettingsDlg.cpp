#include "window/CProxySettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vesk::client
{

namespace
{
QLineEdit* MakeEdit(QWidget* parent, const char* name, const std::string& text)
{
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}
} // namespace

CProxySettingsDlg::CProxySettingsDlg(vesk::common::IClientSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    const vesk::common::IClientSettings::SProxy proxy = settings.GetProxy();
    setWindowTitle(tr("Proxy Settings"));
    setObjectName(QStringLiteral("proxySettings"));
    m_useProxy = new QCheckBox(tr("Use proxy server for this connection"), this);
    m_useProxy->setObjectName(QStringLiteral("useProxy"));
    m_useProxy->setChecked(proxy.use);
    m_address = MakeEdit(this, "address", proxy.address);
    m_port = MakeEdit(this, "port", proxy.port);
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    auto* group = new QGroupBox(tr("Optional UserID and Password"), this);
    m_userId = MakeEdit(group, "userId", proxy.userID);
    m_password = MakeEdit(group, "password", proxy.password);
    m_password->setEchoMode(QLineEdit::Password);

    auto* serverForm = new QFormLayout;
    serverForm->addRow(tr("Address:"), m_address);
    serverForm->addRow(tr("Port:"), m_port);
    auto* credentials = new QFormLayout(group);
    credentials->addRow(tr("User ID:"), m_userId);
    credentials->addRow(tr("Password:"), m_password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_useProxy);
    layout->addLayout(serverForm);
    layout->addWidget(group);
    layout->addWidget(buttons);
    setFixedWidth(404);

    connect(m_useProxy, &QCheckBox::clicked, this, &CProxySettingsDlg::OnChange);
    for (QLineEdit* edit : {m_address, m_port, m_userId, m_password})
        connect(edit, &QLineEdit::textEdited, this, &CProxySettingsDlg::OnChange);
    connect(buttons, &QDialogButtonBox::accepted, this, &CProxySettingsDlg::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ApplyEnablingRule();
    m_ok->setEnabled(false);
}

bool CProxySettingsDlg::IsOkEnabled() const
{
    return m_ok->isEnabled();
}

void CProxySettingsDlg::OnChange()
{
    ApplyEnablingRule();
}

void CProxySettingsDlg::ApplyEnablingRule()
{
    const bool ticked = m_useProxy->isChecked();
    for (QLineEdit* edit : {m_address, m_port, m_userId, m_password})
        edit->setEnabled(ticked);
    m_ok->setEnabled(!ticked || (!m_address->text().isEmpty() && !m_port->text().isEmpty()));
}

void CProxySettingsDlg::Save()
{
    // Ticked: all five values in one change of the settings file.
    const bool saved = m_settings.SetProxy(
        {m_useProxy->isChecked(), m_address->text().toStdString(), m_port->text().toStdString(),
         m_userId->text().toStdString(), m_password->text().toStdString()});
    // The settings hold for this run either way; the user learns that they
    // were not kept for the next one.
    if (!saved)
        QMessageBox::warning(this, windowTitle(),
                             tr("The proxy settings could not be saved (see the log); they apply "
                                "until the program ends."));
    accept();
}

} // namespace vesk::client
