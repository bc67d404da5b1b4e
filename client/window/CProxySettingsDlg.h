#pragma once

#include "engine/IClientSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vesk::client
{

// The proxy settings: use a proxy or not, its address and port, and an
// optional user ID and password. OK is offered only after a change, and
// with the proxy ticked only once address and port are filled in.
class CProxySettingsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CProxySettingsDlg(vesk::common::IClientSettings& settings, QWidget* parent = nullptr);

    bool IsOkEnabled() const;

private:
    void ApplyEnablingRule();
    void OnChange();
    void Save();

    vesk::common::IClientSettings& m_settings;
    QCheckBox* m_useProxy; // all owned by the dialog
    QLineEdit* m_address;
    QLineEdit* m_port;
    QLineEdit* m_userId;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace vesk::client
